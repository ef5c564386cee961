#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/lobby_client.h"
#include "net/traversal/ice_agent.h"
#include "net/traversal/offer_exchange.h"
#include "net/traversal/watch_paths.h"
#include "platform/forms.h"

namespace talvara {

// The lobby screen, above the online screen: the players present, challenges between them, and
// private matches by code. A match agreed here is played through the online screen's session.
class Lobby1Screen : public platform::Screen {
public:
    Lobby1Screen();
    static Lobby1Screen& Get();

    void ResetControls() override;
    void Load() override;
    void Unload() override;
    void KeyDown(int code) override;
    void Paint(platform::Surface& frame) override;

    // The next opening goes to the room of a private match's code instead of the lobby room.
    void JoinPrivate(const std::string& code) { privateCode_ = code; }
    // After a session: back to the lobby, saying why it ended, when its match came from there.
    void ReturnAfterSession(const std::string& why);
    // Leaves the lobby altogether.
    void Leave();
    // While a match found here runs, the online screen keeps the lobby's connection going: our
    // status reaches the others, and challenges meanwhile are declined.
    void ServiceWhileAway() {
        if (!IsOpen()) Service();
    }

    platform::Timer LobbyTimer;

private:
    enum class Step { Connecting, Browsing, Challenging, Challenged, PrivateHost, PrivateJoin, Down, AskingToWatch };
    void Show(Step step);
    void Service();
    void Handle(const lobby::LobbyNews& news);
    void HandleMatch(const lobby::MatchMessage& match);
    void Challenge(const std::string& nick);
    void Accept();
    void Decline(const std::string& why);
    void ToMatch(const std::string& nick, const char* role);
    // WATCH: every player in a match is asked; the host of one answers with where to call.
    void AskToWatch();
    void AnswerWatch(const lobby::MatchMessage& request);
    void Watch(const lobby::MatchMessage& answer);
    void WatchAcross(const lobby::MatchMessage& answer, const std::string& connectionOffer);
    void ServiceWatchPaths();
    void StopHosting();
    // The connection offer and answer: the traversal's own line out to the other player, and the
    // servers the lobby hands out for it.
    void ForwardOffer();
    void TraceServices();
    net::traversal::IceServers OfferedServers() const;
    void Problem(const std::string& text);
    void Choose();
    std::vector<std::string> Rows() const;

    std::unique_ptr<lobby::LobbyClient> client_;
    Step step_ = Step::Connecting;
    bool toMatch_ = false;  // closing for a match: the lobby stays connected
    bool fromLobby_ = false;  // the session running came from here
    int cursor_ = 0;
    std::string privateCode_, code_;
    std::string peer_;                 // who we challenged, or who challenged us
    lobby::MatchMessage challenge_;    // theirs, while we decide; ours, while they do
    net::traversal::WatchPaths watchPaths_;  // hosting: the paths to spectators across routers
    std::shared_ptr<net::traversal::Mailbox> mailbox_;  // the offer and answer of the match
    lobby::MatchMessage reply_;        // our acceptance, sent once the answer is written
    platform::PictureBox background_;
    platform::Label Title, Status, Hint, ProblemLine;
    std::array<platform::Label, 7> Names, Details;
};

}  // namespace talvara
