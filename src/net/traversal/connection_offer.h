#pragma once
// What two players hand each other before a session across the internet: the ICE credentials and
// the addresses at which each can be reached (on the machine, mapped by the router, as the world
// sees it, or on a relay). One printable line of at most OfferMaxBytes, so that it fits a chat
// message or a file; this is the only reader of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvara::net::traversal {

constexpr size_t OfferMaxBytes = 1024;
constexpr size_t OfferMaxCandidates = 16;

enum class CandidateKind { Host, Mapped, Reflexive, Relayed };

struct Candidate {
    CandidateKind Kind = CandidateKind::Host;
    std::string Foundation;  // ICE's grouping of candidates: letters and digits
    uint32_t Priority = 0;
    std::string Address;  // numeric IPv4 or IPv6
    uint16_t Port = 0;
    bool operator==(const Candidate&) const = default;
};

struct ConnectionOffer {
    bool Answer = false;  // the reply of the one who joins
    std::string User, Password;
    std::vector<Candidate> Candidates;
    bool operator==(const ConnectionOffer&) const = default;
};

// The line, with as many candidates as fit, best first as given.
std::string FormatOffer(const ConnectionOffer& offer);
// The offer in a line, or nothing with `problem` saying what is wrong with it.
std::optional<ConnectionOffer> ParseOffer(std::string_view text, std::string& problem);
const char* KindName(CandidateKind kind);

}  // namespace talvara::net::traversal
