// The lobby screen: the players in the lobby's room with their status and an estimated ping,
// challenges between two of them, and private matches by code. The lobby only agrees on a match;
// the online screen's session plays it.
#include "frontend/lobby1.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <random>

#include "frontend/online1.h"
#include "frontend/option_screen.h"
#include "frontend/own_settings.h"
#include "frontend/panel_colours.h"
#include "frontend/screen_pictures.h"
#include "lobby/private_code.h"
#include "lobby/watch_offer.h"
#include "net/online_session.h"
#include "net/traversal/connection_offer.h"
#include "platform/keys.h"
#include "platform/trace.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;
using namespace panel_colours;

namespace {
// The two fixed rows come after the nicknames. Show and Choose also check their position, so a
// player whose nickname reads the same is not mistaken for them.
constexpr const char* PrivateRow = "PRIVATE MATCH";
constexpr const char* WatchRow = "WATCH";

// A single random source serves match ids, made-up nicknames and private codes.
std::random_device& Entropy() {
    static std::random_device entropy;
    return entropy;
}

// What the lobby does, for the trace and for the script's "lobby:KIND" gates.
class LobbyEvent {
public:
    // The trace line is built only while tracing is on. The milestone is reached in the destructor
    // either way, so the script's gates see every event.
    explicit LobbyEvent(const char* kind) : kind_(kind) {
        platform::Trace& trace = platform::Trace::Get();
        if (trace.Enabled()) line_.emplace(trace.Event("lobby").Str("kind", kind));
    }
    LobbyEvent& Str(const char* key, const std::string& value) {
        if (line_) line_->Str(key, value);
        return *this;
    }
    LobbyEvent& Int(const char* key, int64_t value) {
        if (line_) line_->Int(key, value);
        return *this;
    }
    // The event is written when it goes out of scope. On a temporary, all chained Str and Int
    // calls are in before the write. A named event, as in TracePlayer, is written at the end of
    // the function.
    ~LobbyEvent() {
        if (line_) platform::Trace::Get().Write(*line_);
        Application::Get().GetBackend().Reach({platform::Milestone::Kind::Lobby, kind_});
    }

private:
    const char* kind_;
    std::optional<platform::JsonLine> line_;
};

void TracePlayer(const lobby::Presence& presence) {
    LobbyEvent event("player");
    event.Str("nick", presence.Nick).Str("status", lobby::StatusText(presence.State));
    if (presence.RoundTripMs) event.Int("serverMs", *presence.RoundTripMs);
}

// Why a connection offer from another player cannot be answered; empty when it can.
std::string UnusableOffer(const std::string& text) {
    std::string problem;
    const std::optional<net::traversal::ConnectionOffer> offer = net::traversal::ParseOffer(text, problem);
    if (offer && offer->Answer) problem = "an answer, not an offer";
    return problem;
}

// A spectator's request, as the host's paths to spectators know it.
std::string WatchRequest(const lobby::MatchMessage& message) {
    return message.From + '\n' + message.Id;
}

// Twelve hex digits, each taken from a random draw modulo 16.
std::string MatchId() {
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 12; ++i) id += digits[Entropy()() % 16];
    return id;
}
}  // namespace

// The timer runs Service every 20 ms for as long as the screen keeps it.
Lobby1Screen::Lobby1Screen()
    : platform::Screen("Lobby1", OptionScreen::WindowBounds), LobbyTimer(*this, 20, true, [this] { Service(); }) {}

Lobby1Screen& Lobby1Screen::Get() {
    static Lobby1Screen screen;
    return screen;
}

// Name and detail labels sit side by side in rows 26 pixels apart, starting at y 96.
void Lobby1Screen::ResetControls() {
    background_ = {&ScreenPicture("online/panel.bmp"), 0, 0, true};
    auto label = [](int x, int y, int width, int size, bool bold) {
        return platform::Label{"", White, "DejaVu Sans", size, bold, x, y, width, 24, true};
    };
    Title = label(20, 30, 377, 26, true);
    Title.Height = 34;
    Status = label(20, 70, 377, 14, false);
    for (size_t i = 0; i < Names.size(); ++i) {
        Names[i] = label(30, 96 + 26 * static_cast<int>(i), 190, 16, true);
        Details[i] = label(222, 96 + 26 * static_cast<int>(i), 170, 14, false);
    }
    Hint = label(20, 286, 377, 14, false);
    ProblemLine = label(20, 312, 377, 14, false);
    ProblemLine.Colour = Red;
}

// A still-connected client with no private code waiting is reused after a match. Otherwise a new
// client connects, going straight into the private code's room when a code is waiting.
void Lobby1Screen::Load() {
    toMatch_ = false;
    fromLobby_ = false;
    ProblemLine.Text.clear();
    if (client_ && client_->Connected() && privateCode_.empty()) {
        // Back from a match: idle again, in the lobby room.
        client_->SetStatus(lobby::Status::Idle);
        // RoomAddress("") is the lobby room; a host coming back from a private room is moved
        // there.
        if (client_->Room() != client_->RoomAddress("")) client_->EnterRoom("");
        return Show(client_->InRoom() ? Step::Browsing : Step::Connecting);
    }
    client_.reset();
    const settings::LobbySettings& chosen = OwnSettings().Settings.Lobby;
    if (chosen.Server.empty()) {
        Show(Step::Down);
        return Problem("no lobby server is set: [lobby] server in the settings file");
    }
    lobby::LobbyConfig config{chosen.Server, chosen.Room, chosen.Nickname, chosen.Account, chosen.Password,
                              chosen.CaFile};
    // A made-up nickname runs from player100 to player999.
    if (config.Nickname.empty()) config.Nickname = "player" + std::to_string(100 + Entropy()() % 900);
    client_ = std::make_unique<lobby::LobbyClient>(config);
    code_ = privateCode_;
    privateCode_.clear();
    LobbyEvent("connecting").Str("server", chosen.Server).Str("nick", config.Nickname);
    if (!code_.empty()) LobbyEvent("private").Str("code", code_);
    client_->Start(Application::Get().GetBackend().NowMs(), code_.empty() ? "" : lobby::PrivateRoomName(code_));
    Show(Step::Connecting);
}

// Closing the screen for a match keeps the client, so the lobby connection outlives the match.
void Lobby1Screen::Unload() {
    if (!toMatch_) Leave();
}

void Lobby1Screen::Leave() {
    if (step_ == Step::Challenging || step_ == Step::PrivateHost) StopHosting();
    client_.reset();
}

// Only a match that came from the lobby brings the screen back, and only while its client is still
// alive.
void Lobby1Screen::ReturnAfterSession(const std::string& why) {
    if (!fromLobby_ || !client_) return;
    fromLobby_ = false;
    // The answer never went out: the host is told instead of being left waiting.
    if (!reply_.From.empty()) client_->Send(reply_.From, {lobby::MatchKind::Decline, reply_.Id, "", ""});
    reply_ = {};
    mailbox_.reset();
    Application::Get().Open(*this);
    if (!why.empty()) Problem(why);
}

void Lobby1Screen::Problem(const std::string& text) {
    ProblemLine.Text = text;
    LobbyEvent("problem").Str("message", text);
    Application::Get().Refresh();
}

// When browsing, the rows are the nicknames followed by the two fixed rows. In any other step
// there are none, so Show's list is empty and each step writes its own lines.
std::vector<std::string> Lobby1Screen::Rows() const {
    std::vector<std::string> rows;
    if (step_ == Step::Browsing && client_)
        for (const auto& [nick, presence] : client_->Players()) rows.push_back(nick);
    if (step_ == Step::Browsing) {
        rows.push_back(PrivateRow);
        rows.push_back(WatchRow);
    }
    return rows;
}

void Lobby1Screen::Show(Step step) {
    step_ = step;
    const std::vector<std::string> rows = Rows();
    // With no rows, the clamp puts the cursor on 0.
    cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    Title.Text = "LOBBY";
    Status.Text = client_ ? client_->ServerName() + (client_->InRoom() ? "  as " + client_->Nick() : "") : "";
    for (size_t i = 0; i < Names.size(); ++i) Names[i].Text = Details[i].Text = "";
    // The rows in view keep the cursor on screen.
    const int first = std::max(0, cursor_ - static_cast<int>(Names.size()) + 1);
    for (size_t i = 0; i < Names.size() && first + i < rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        Names[i].Text = rows[row];
        Names[i].Colour = row == cursor_ ? Gold : Grey;
        // The last two rows are the fixed ones, never players.
        const bool playerRow = client_ && row < static_cast<int>(rows.size()) - 2;
        if (playerRow && client_->Players().contains(rows[row])) {
            const lobby::Presence& presence = client_->Players().at(rows[row]);
            std::string detail = lobby::StatusText(presence.State);
            // Through the server: their round trip to it and ours.
            if (presence.RoundTripMs && client_->RoundTripMs())
                detail += "  ~" + std::to_string(*presence.RoundTripMs + *client_->RoundTripMs()) + " ms";
            Details[i].Text = detail;
        }
    }
    switch (step) {
        case Step::Connecting:
            Names[0].Text = "connecting to " + (client_ ? client_->ServerName() : std::string());
            Names[0].Colour = White;
            Hint.Text = "Esc goes back";
            break;
        case Step::Browsing:
            Hint.Text = rows.size() == 2 ? "nobody else is here yet; Esc goes back"
                                         : "Up and Down choose, Enter challenges, Esc goes back";
            break;
        case Step::Challenging:
            // The challenge goes out once this machine's addresses are gathered.
            Names[0].Text = challenge_.Blob.empty() ? "finding this machine's addresses for " + peer_
                                                    : "waiting for " + peer_ + " to answer";
            Names[0].Colour = White;
            Hint.Text = "Esc withdraws the challenge";
            break;
        case Step::Challenged:
            Names[0].Text = peer_ + " challenges you";
            Names[0].Colour = Gold;
            Hint.Text = "Enter accepts, Esc declines";
            break;
        case Step::PrivateHost:
            Names[0].Text = "your code: " + code_;
            Names[0].Colour = Gold;
            Names[1].Text = "a friend types it on JOIN";
            Names[1].Colour = White;
            Hint.Text = "Esc goes back to the lobby";
            break;
        case Step::PrivateJoin:
            Names[0].Text = "looking for the match " + code_;
            Names[0].Colour = White;
            Hint.Text = "Esc goes back";
            break;
        case Step::Down:
            Hint.Text = "Esc goes back";
            break;
        case Step::AskingToWatch:
            Names[0].Text = "asking the players in a match";
            Names[0].Colour = White;
            Hint.Text = "Esc goes back to the lobby";
            break;
    }
    Application::Get().Refresh();
}

void Lobby1Screen::Service() {
    if (!client_) return;
    client_->Service(Application::Get().GetBackend().NowMs());
    // Handle can call Leave, which drops the client. The loop stops then instead of reading the
    // news of a client that is gone.
    for (const lobby::LobbyNews& news : client_->TakeNews()) {
        Handle(news);
        if (!client_) return;
    }
    // Offers and watch paths are serviced on every tick after the news, so a line gathered on this
    // tick goes out on it.
    ForwardOffer();
    ServiceWatchPaths();
}

void Lobby1Screen::Handle(const lobby::LobbyNews& news) {
    using Kind = lobby::LobbyNews::Kind;
    switch (news.Type) {
        case Kind::Connected:
            LobbyEvent("connected").Str("server", client_->ServerName());
            break;
        case Kind::Unreachable:
        case Kind::Closed:
            // Both a failed connection and a closed one end the lobby. The reason is printed on
            // stderr and traced, then the screen shows Down.
            std::cerr << "talvara: lobby: " << news.Text << std::endl;
            LobbyEvent(news.Type == Kind::Unreachable ? "unreachable" : "closed")
                .Str("server", client_->ServerName())
                .Str("message", news.Text);
            // Leave runs before Show, so the status line no longer names a server. The text is set
            // directly because the event above has already traced it.
            Leave();
            Show(Step::Down);
            ProblemLine.Text = news.Text;
            break;
        case Kind::Joined:
            LobbyEvent("joined").Str("room", news.Text).Str("nick", news.Nick);
            // Those already there came before the room let us in: a script's "lobby:player" finds us in.
            for (const auto& [nick, presence] : client_->Players()) TracePlayer(presence);
            // A private code connects straight into that code's room, so this join decides the
            // private match.
            if (!code_.empty() && step_ == Step::Connecting) {
                // Whoever made the code waits in its room; an empty room means a wrong or an old code.
                if (client_->Players().empty()) {
                    const std::string code = code_;
                    Leave();
                    Show(Step::Down);
                    return Problem("nobody waits with the code " + code);
                }
                return Show(Step::PrivateJoin);
            }
            if (step_ == Step::Connecting) Show(Step::Browsing);
            break;
        case Kind::Player: {
            TracePlayer(client_->Players().at(news.Nick));
            // A friend arrived in the private match's room: offer them the match.
            if (step_ == Step::PrivateHost && peer_.empty()) Challenge(news.Nick);
            if (step_ == Step::Browsing) Show(step_);
            break;
        }
        case Kind::Left:
            LobbyEvent("left").Str("nick", news.Nick);
            // A peer who leaves ends the exchange. A host in a private room goes back to waiting
            // for another arrival.
            if (news.Nick == peer_ && step_ == Step::Challenging) {
                StopHosting();
                peer_.clear();
                Show(code_.empty() ? Step::Browsing : Step::PrivateHost);
                Problem(news.Nick + " left");
            } else if (news.Nick == peer_ && step_ == Step::Challenged) {
                peer_.clear();
                Show(Step::Browsing);
                Problem(news.Nick + " left");
            } else if (step_ == Step::Browsing) {
                Show(step_);
            }
            break;
        case Kind::Match:
            HandleMatch(news.Match);
            break;
        case Kind::Services:
            TraceServices();
            break;
    }
}

void Lobby1Screen::HandleMatch(const lobby::MatchMessage& match) {
    using lobby::MatchKind;
    // Watch requests and their answers are handled first, in any step, since a hosting player can
    // get them at any time.
    if (match.Kind == MatchKind::Watch) return AnswerWatch(match);
    if (match.Kind == MatchKind::WatchAnswer) return watchPaths_.Answer(WatchRequest(match), match.Blob);
    // While asking to watch, only replies carrying our watch id count. The first Accept starts
    // watching and moves the step on, so later Accepts are ignored.
    if (step_ == Step::AskingToWatch && match.Id == challenge_.Id) {
        if (match.Kind == MatchKind::Accept) Watch(match);
        return;
    }
    const bool ours = match.From == peer_ && match.Id == challenge_.Id;
    // The challenger withdrew after we accepted but before our answer went out. Only the session
    // still has to end.
    if (match.Kind == MatchKind::Decline && !reply_.From.empty() && match.From == reply_.From && match.Id == reply_.Id) {
        // Withdrawn while our answer was being made: the match is off, and the online screen
        // brings us back here saying so.
        reply_ = {};
        LobbyEvent("declined").Str("nick", match.From);
        return net::OnlineSession::Get().End(match.From + " withdrew the challenge");
    }
    if (match.Kind == MatchKind::Challenge) {
        // A player already busy turns the challenge down at once. Being free means browsing, or
        // waiting with a private code and no peer yet.
        const bool free = (step_ == Step::Browsing) || (step_ == Step::PrivateJoin && peer_.empty());
        if (!free) {
            client_->Send(match.From, {MatchKind::Decline, match.Id, "", ""});
            return;
        }
        peer_ = match.From;
        challenge_ = match;
        LobbyEvent("challenged").Str("from", match.From);
        // Whoever typed a private match's code wants that match.
        if (step_ == Step::PrivateJoin) return Accept();
        return Show(Step::Challenged);
    }
    // From here on, only the current peer's messages for the current match count.
    if (!ours) return;
    if (match.Kind == MatchKind::Accept && step_ == Step::Challenging) {
        LobbyEvent("accepted").Str("nick", match.From);
        // The mailbox takes the joiner's answer for the host's traversal.
        if (mailbox_) mailbox_->Deliver(match.Blob);
        return ToMatch(match.From, "host");
    }
    if (match.Kind == MatchKind::Decline) {
        LobbyEvent("declined").Str("nick", match.From);
        const bool hosting = step_ == Step::Challenging;
        if (hosting) StopHosting();
        peer_.clear();
        Show(hosting && !code_.empty() ? Step::PrivateHost : Step::Browsing);
        Problem(match.From + (hosting ? " declined" : " withdrew the challenge"));
    }
}

void Lobby1Screen::Challenge(const std::string& nick) {
    Online1Screen& online = Online1Screen::Get();
    // The challenge goes out with the offer, once the traversal has written it (ForwardOffer).
    mailbox_ = std::make_shared<net::traversal::Mailbox>();
    // The traversal starts as host before anything is sent. On failure peer_ and the step are left
    // unchanged.
    if (!online.StartTraversal(true, mailbox_, OfferedServers()))
        return Problem("cannot host the match: " + online.ProblemLine().Text);
    peer_ = nick;
    // A fresh random id, which the peer's accept or decline must echo.
    challenge_ = {lobby::MatchKind::Challenge, MatchId(), "", ""};
    Show(Step::Challenging);
}

void Lobby1Screen::Accept() {
    // The challenger's blob is checked before a traversal starts, so a bad offer is declined
    // without opening anything.
    if (const std::string problem = UnusableOffer(challenge_.Blob); !problem.empty())
        return Decline("the match offered by " + peer_ + " is unusable: " + problem);
    mailbox_ = std::make_shared<net::traversal::Mailbox>();
    mailbox_->Deliver(challenge_.Blob);
    Online1Screen& online = Online1Screen::Get();
    if (!online.StartTraversal(false, mailbox_, OfferedServers()))
        return Decline("cannot take the match: " + online.ProblemLine().Text);
    // The acceptance carries the answer, which the traversal writes once it has gathered.
    reply_ = {lobby::MatchKind::Accept, challenge_.Id, "", peer_};
    LobbyEvent("accepted").Str("nick", peer_);
    ToMatch(peer_, "join");
}

void Lobby1Screen::ForwardOffer() {
    if (!mailbox_) return;
    net::OnlineSession& online = net::OnlineSession::Get();
    // While challenging, a host session that is neither traversing nor active has given up, so the
    // challenge is declined for the peer.
    if (step_ == Step::Challenging && !online.Traversing() && !online.Active()) {
        // Hosting ended before the challenge was answered: the traversal found no way to start.
        const std::string why = Online1Screen::Get().ProblemLine().Text;
        client_->Send(peer_, {lobby::MatchKind::Decline, challenge_.Id, "", ""});
        peer_.clear();
        mailbox_.reset();
        Show(code_.empty() ? Step::Browsing : Step::PrivateHost);
        return Problem("cannot host the match: " + why);
    }
    const std::optional<std::string> line = mailbox_->Collect();
    if (!line) return;
    // A pending reply, either an acceptance or a watch answer, takes the gathered line. Otherwise
    // the line is the host's offer and goes out as the challenge.
    if (!reply_.From.empty()) {
        reply_.Blob = *line;
        client_->Send(reply_.From, reply_);
        LobbyEvent("answer").Str("to", reply_.From);
        reply_ = {};
    } else if (step_ == Step::Challenging) {
        challenge_.Blob = *line;
        client_->Send(peer_, challenge_);
        LobbyEvent("challenge").Str("to", peer_);
        Show(step_);
    }
}

void Lobby1Screen::TraceServices() {
    const lobby::ExternalServices& offered = client_->Services();
    LobbyEvent event("services");
    if (offered.Stun) event.Str("stun", offered.Stun->Host + ":" + std::to_string(offered.Stun->Port));
    if (offered.Turn) event.Str("turn", offered.Turn->Host + ":" + std::to_string(offered.Turn->Port));
}

// The STUN and TURN servers the lobby announced become ICE servers; any it did not announce are
// left unset.
net::traversal::IceServers Lobby1Screen::OfferedServers() const {
    net::traversal::IceServers servers;
    const lobby::ExternalServices& offered = client_->Services();
    if (offered.Stun) servers.Stun = {offered.Stun->Host, offered.Stun->Port};
    if (offered.Turn) {
        servers.Turn = {offered.Turn->Host, offered.Turn->Port};
        servers.TurnUser = offered.Turn->User;
        servers.TurnPassword = offered.Turn->Password;
    }
    return servers;
}

void Lobby1Screen::Decline(const std::string& why) {
    client_->Send(peer_, {lobby::MatchKind::Decline, challenge_.Id, "", ""});
    LobbyEvent("declined").Str("nick", peer_);
    peer_.clear();
    // A private join declined this way has nothing left to browse, so the screen goes Down.
    Show(code_.empty() ? Step::Browsing : Step::Down);
    if (!why.empty()) Problem(why);
}

// toMatch_ is set before Close, so Unload keeps the client. Closing the screen passes control to
// the match.
void Lobby1Screen::ToMatch(const std::string& nick, const char* role) {
    LobbyEvent("match").Str("nick", nick).Str("role", role);
    client_->SetStatus(lobby::Status::InMatch);
    peer_.clear();
    code_.clear();
    step_ = Step::Connecting;
    toMatch_ = true;
    Application::Get().Close(*this);
    fromLobby_ = true;
}

// The same random id goes to every player now in a match, and HandleMatch keeps only replies
// carrying it.
void Lobby1Screen::AskToWatch() {
    challenge_ = {lobby::MatchKind::Watch, MatchId(), "", ""};
    int asked = 0;
    for (const auto& [nick, presence] : client_->Players()) {
        if (presence.State != lobby::Status::InMatch) continue;
        client_->Send(nick, challenge_);
        ++asked;
    }
    LobbyEvent("watch").Int("asked", asked);
    if (asked == 0) return Problem("nobody here is in a match");
    ProblemLine.Text.clear();
    Show(Step::AskingToWatch);
}

// Only the host of a match running now takes spectators; everyone else declines.
void Lobby1Screen::AnswerWatch(const lobby::MatchMessage& request) {
    net::OnlineSession& online = net::OnlineSession::Get();
    if (!online.Active() || !online.Hosting() || !online.Link().Ready())
        return client_->Send(request.From, {lobby::MatchKind::Decline, request.Id, "", ""});
    try {
        // The answer goes out with the offer of a path across routers, once it is made (ServiceWatchPaths).
        watchPaths_.Open(WatchRequest(request), ChosenIceServers(OfferedServers()));
    } catch (const net::NetError&) {
        client_->Send(request.From, {lobby::MatchKind::Accept, request.Id,
                                     lobby::MakeWatchOffer(online.Connection().Port(), lobby::OwnInterfaces()), ""});
        LobbyEvent("watch-offered").Str("nick", request.From);
    }
}

void Lobby1Screen::ServiceWatchPaths() {
    net::OnlineSession& online = net::OnlineSession::Get();
    // Paths to spectators are dropped once this machine no longer hosts a running match.
    if (!online.Active() || !online.Hosting()) return watchPaths_.Clear();
    watchPaths_.Service(Application::Get().GetBackend().NowMs(), online.Connection().Port());
    for (const auto& [request, line] : watchPaths_.TakeOffers()) {
        // The request is nick, newline, id, as WatchRequest made it.
        const size_t split = request.rfind('\n');
        const std::string nick = request.substr(0, split);
        client_->Send(nick, {lobby::MatchKind::Accept, request.substr(split + 1),
                             lobby::MakeWatchOffer(online.Connection().Port(), lobby::OwnInterfaces(), line), ""});
        LobbyEvent("watch-offered").Str("nick", nick);
    }
}

// The screen is set to browsing first, so any failure below leaves the player on the list.
void Lobby1Screen::Watch(const lobby::MatchMessage& answer) {
    const std::optional<lobby::Endpoint> endpoint = lobby::ChooseWatchEndpoint(answer.Blob, lobby::OwnInterfaces());
    Show(Step::Browsing);
    if (!endpoint) return Problem("the match of " + answer.From + " cannot be reached from here");
    // A host that is not near and sent a connection offer is reached through ICE. Otherwise it is
    // called directly at the chosen address and port.
    if (!endpoint->Near && !endpoint->ConnectionOffer.empty()) return WatchAcross(answer, endpoint->ConnectionOffer);
    if (!Online1Screen::Get().StartWatch(endpoint->Address, endpoint->Port))
        return Problem("cannot call " + endpoint->Address);
    ToMatch(answer.From, "watch");
    // The status is set after ToMatch, which sets InMatch, so watching is what the lobby ends up
    // showing.
    client_->SetStatus(lobby::Status::Watching);
}

// The host is across routers: ICE finds the path, and our answer goes back with WatchAnswer (ForwardOffer).
void Lobby1Screen::WatchAcross(const lobby::MatchMessage& answer, const std::string& connectionOffer) {
    if (const std::string problem = UnusableOffer(connectionOffer); !problem.empty())
        return Problem("the match of " + answer.From + " cannot be reached from here: " + problem);
    mailbox_ = std::make_shared<net::traversal::Mailbox>();
    mailbox_->Deliver(connectionOffer);
    Online1Screen& online = Online1Screen::Get();
    if (!online.StartWatchTraversal(mailbox_, OfferedServers()))
        return Problem("cannot watch the match: " + online.ProblemLine().Text);
    // The watch answer goes out through ForwardOffer once the traversal writes it.
    reply_ = {lobby::MatchKind::WatchAnswer, answer.Id, "", answer.From};
    ToMatch(answer.From, "watch");
    client_->SetStatus(lobby::Status::Watching);
}

// The mailbox goes first, so ForwardOffer stops relaying. LastProblem is cleared after End, so the
// calling-off message does not stay on as the session's last problem.
void Lobby1Screen::StopHosting() {
    mailbox_.reset();
    net::OnlineSession& online = net::OnlineSession::Get();
    online.End("the match was called off");
    online.LastProblem.clear();
}

void Lobby1Screen::Choose() {
    const std::vector<std::string> rows = Rows();
    if (rows.empty()) return;
    // Rows are rebuilt here, and the clamp in Show keeps cursor_ inside them.
    const std::string& row = rows[cursor_];
    if (row == WatchRow && cursor_ == static_cast<int>(rows.size()) - 1) return AskToWatch();
    if (row == PrivateRow && cursor_ == static_cast<int>(rows.size()) - 2) {
        // The host moves into the code's room and waits there. The first arrival is challenged
        // from Handle.
        code_ = lobby::NewPrivateCode(Entropy());
        client_->EnterRoom(lobby::PrivateRoomName(code_));
        LobbyEvent("code").Str("code", code_);
        ProblemLine.Text.clear();
        return Show(Step::PrivateHost);
    }
    const lobby::Presence& presence = client_->Players().at(row);
    // Only idle players can be challenged; anyone else yields a message naming their status.
    if (presence.State != lobby::Status::Idle)
        return Problem(row + " is " + lobby::StatusText(presence.State));
    ProblemLine.Text.clear();
    Challenge(row);
}

void Lobby1Screen::KeyDown(int code) {
    // Rows() is empty outside browsing, so the arrow keys work only while browsing.
    const int rows = static_cast<int>(Rows().size());
    switch (step_) {
        case Step::Browsing:
            if (code == vk::Up && cursor_ > 0) --cursor_;
            if (code == vk::Down && cursor_ + 1 < rows) ++cursor_;
            if (code == vk::Up || code == vk::Down) return Show(step_);
            if (code == vk::Enter) return Choose();
            break;
        case Step::Challenged:
            if (code == vk::Enter) return Accept();
            if (code == vk::Escape) return Decline("");
            break;
        case Step::Challenging:
            if (code == vk::Escape) {
                client_->Send(peer_, {lobby::MatchKind::Decline, challenge_.Id, "", ""});
                StopHosting();
                peer_.clear();
                return Show(code_.empty() ? Step::Browsing : Step::PrivateHost);
            }
            break;
        case Step::AskingToWatch:
            if (code == vk::Escape) return Show(Step::Browsing);
            break;
        case Step::PrivateHost:
            // Back to the lobby room. Connecting shows until the Joined news switches the screen
            // to browsing.
            if (code == vk::Escape) {
                code_.clear();
                client_->EnterRoom("");
                return Show(Step::Connecting);
            }
            break;
        default:
            break;
    }
    // Reached by Escape in browsing, connecting, down and private-join steps, and after a private
    // join's failure. The steps that handle Escape themselves return before this point.
    if (code == vk::Escape) Application::Get().Close(*this);
}

void Lobby1Screen::Paint(platform::Surface& frame) {
    // Everything is drawn on a surface the size of the window, then copied onto the frame at the
    // window's place.
    platform::Surface window(bounds_.Width(), bounds_.Height());
    background_.Paint(window, 0, 0);
    for (const platform::Label* label : {&Title, &Status, &Hint, &ProblemLine}) label->Paint(window, 0, 0);
    for (size_t i = 0; i < Names.size(); ++i) {
        Names[i].Paint(window, 0, 0);
        Details[i].Paint(window, 0, 0);
    }
    frame.CopyClipped(bounds_.Left, bounds_.Top, window);
}

}  // namespace talvara
