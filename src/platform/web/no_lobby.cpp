// Browsers cannot open the lobby's XMPP connection (TCP with TLS): the page's lobby client gives
// up at its start with the message the lobby screen shows, and has no one to talk to after.
#include "lobby/lobby_client.h"
#include "platform/web/needs_desktop.h"

namespace talvara::lobby {

LobbyClient::LobbyClient(LobbyConfig config) : config_(std::move(config)), nick_(config_.Nickname) {}
LobbyClient::~LobbyClient() = default;

void LobbyClient::Start(int64_t, const std::string& room) {
    room_ = room;
    Tell({LobbyNews::Kind::Unreachable, "", web::NeedsDesktop, {}});
}

void LobbyClient::Service(int64_t) {}

std::vector<LobbyNews> LobbyClient::TakeNews() {
    std::vector<LobbyNews> news;
    news.swap(news_);
    return news;
}

// No room is ever entered: a room is named by its local part alone.
std::string LobbyClient::RoomAddress(const std::string& local) const { return local; }
void LobbyClient::EnterRoom(const std::string& room) { room_ = room; }
void LobbyClient::SetStatus(Status status) { status_ = status; }
void LobbyClient::Send(const std::string&, const MatchMessage&) {}

}  // namespace talvara::lobby
