#pragma once
// How a connection offer and its answer travel between the two players: through two files (one
// written by each side), or through the lobby's messages. The traversal gives its own line and
// takes the other side's, whatever carries them; what it takes is hostile and read by ParseOffer.
#include <memory>
#include <optional>
#include <string>

#include "net/traversal/net_news.h"

namespace talvara::net::traversal {

class OfferExchange {
public:
    virtual ~OfferExchange() = default;
    // This side's offer (the host's) or answer.
    virtual void Give(const std::string& line, bool answer) = 0;
    // The other side's line, once it has come; nothing until then.
    virtual std::optional<std::string> Take(bool answer) = 0;
    // Where the other side's line is awaited, for the player: "in FILE", "through the lobby".
    virtual std::string Where(bool answer) const = 0;
    // The fields of the `offer` and `answer` events.
    virtual NewsFields Fields(bool answer) const = 0;
    // Why a line could not be given; empty while all is well.
    const std::string& Problem() const { return problem_; }

protected:
    std::string problem_;
};

// The host writes the offer to one file and reads the answer from the other; the one who joins
// reads the offer and writes the answer.
class FileExchange : public OfferExchange {
public:
    // The host removes an answer left from an earlier session, which would be taken for this one's.
    FileExchange(bool host, std::string offerFile, std::string answerFile);
    void Give(const std::string& line, bool answer) override;
    std::optional<std::string> Take(bool answer) override;
    std::string Where(bool answer) const override { return "in " + File(answer); }
    NewsFields Fields(bool answer) const override { return {{"file", File(answer)}}; }

private:
    const std::string& File(bool answer) const { return answer ? answerFile_ : offerFile_; }
    std::string offerFile_, answerFile_;
};

// Lines handed over by someone else, the lobby: it posts what comes from the other player and
// sends on what this side gives.
class Mailbox : public OfferExchange {
public:
    void Give(const std::string& line, bool) override { outgoing_ = line; }
    std::optional<std::string> Take(bool) override;
    std::string Where(bool) const override { return "through the lobby"; }
    NewsFields Fields(bool) const override { return {{"via", "lobby"}}; }

    void Deliver(const std::string& line) { incoming_ = line; }
    std::optional<std::string> Collect();

private:
    std::optional<std::string> incoming_, outgoing_;
};

}  // namespace talvara::net::traversal
