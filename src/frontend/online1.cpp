// The online screen: HOST or JOIN, the address and the wait, then it stays open beneath the
// selection and the fights for the whole session, keeping the network going between fights.
#include "frontend/online1.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cctype>
#include <iostream>
#include <random>

#include "frontend/fight_requests.h"
#include "frontend/lobby1.h"
#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/own_settings.h"
#include "frontend/panel_colours.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "frontend/start1.h"
#include "lobby/private_code.h"
#include "net/online_session.h"
#include "net/watch_session.h"
#include "platform/keys.h"
#include "platform/trace.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;
using namespace panel_colours;

namespace {

// This machine's IPv4 addresses other than loopback, for the one who joins to type.
std::string LocalAddresses() {
    // The addresses are joined by two spaces for one label line.
    std::string list;
    ifaddrs* all = nullptr;
    // When the interface list cannot be read, the result is an empty string rather than the
    // loopback fallback below.
    if (getifaddrs(&all) != 0) return list;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        // Skips interfaces that have no address and every address that is not IPv4.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).starts_with("127.")) continue;
        list += (list.empty() ? "" : "  ") + std::string(text);
    }
    freeifaddrs(all);
    return list.empty() ? "127.0.0.1" : list;
}

// The backend always gets the milestone, but the JSON event is written only while tracing is
// enabled, and an empty text leaves out the message field.
void TraceNet(const char* kind, const std::string& text = "") {
    platform::Application::Get().GetBackend().Reach({platform::Milestone::Kind::Net, kind});
    platform::Trace& trace = platform::Trace::Get();
    if (!trace.Enabled()) return;
    platform::JsonLine line = trace.Event("net").Str("kind", kind);
    if (!text.empty()) line.Str("message", text);
    trace.Write(line);
}

}  // namespace

// NetTimer calls Service, which does all of this screen's network work: sessions advance only
// through that callback.
Online1Screen::Online1Screen()
    : platform::Screen("Online1", OptionScreen::WindowBounds),
      NetTimer(*this, 20, true, [this] { Service(); }) {}

// One screen object for the whole program, built on first use, so its step and typed address
// survive being closed and opened again.
Online1Screen& Online1Screen::Get() {
    static Online1Screen screen;
    return screen;
}

void Online1Screen::ResetControls() {
    background_ = {&ScreenPicture("online/panel.bmp"), 0, 0, true};
    // Every plain line is white, 377 wide and starts at x 20; only its y, size and weight differ.
    auto label = [](int y, int size, bool bold) {
        return platform::Label{"", White, "DejaVu Sans", size, bold, 20, y, 377, 30, true};
    };
    Title = label(40, 26, true);
    Choice[0] = {"HOST", Gold, "DejaVu Sans", 26, true, 40, 110, 160, 40, true};
    Choice[1] = {"JOIN", Grey, "DejaVu Sans", 26, true, 217, 110, 160, 40, true};
    Choice[2] = {"LOBBY", Grey, "DejaVu Sans", 20, true, 128, 150, 160, 30, true};
    // The three info lines sit 30 apart, at y 185, 215 and 245.
    for (int i = 0; i < 3; ++i) Lines[i] = label(185 + 30 * i, 16, false);
    Problem = label(296, 14, false);
    Problem.Colour = Red;
}

void Online1Screen::Load() {
    net::OnlineSession& online = net::OnlineSession::Get();
    // Takes over a problem left by a session that ended while another screen was on top, then
    // clears it so it is shown only once.
    Problem.Text = online.LastProblem;
    online.LastProblem.clear();
    // Opening the screen again resumes whatever is still running, checked in this order: watching,
    // then traversal, then an active session as host or joiner, and otherwise the choice.
    Show(net::WatchSession::Get().Active() ? Step::Watching
         : online.Traversing()               ? Step::Traversing
         : online.Active()   ? (online.Hosting() ? Step::Hosting : Step::Joining)
                             : Step::Choose);
}

void Online1Screen::Unload() {
    // Closing the screen ends the lobby, the watching and the playing sessions together.
    Lobby1Screen::Get().Leave();
    net::WatchSession::Get().End();
    net::OnlineSession::Get().End("you left the session");
}

void Online1Screen::Show(Step step) {
    // Every call rebuilds the visibility, colours and texts from step_ and choice_ and then
    // refreshes, so callers may call it just to redraw.
    step_ = step;
    // A problem stays until something new begins.
    if (step != Step::Choose && step != Step::Typing) Problem.Text.clear();
    const bool choosing = step == Step::Choose;
    for (size_t i = 0; i < Choice.size(); ++i) {
        Choice[i].Visible = choosing;
        // Only the choice under the cursor is gold; the others are grey.
        Choice[i].Colour = choice_ == static_cast<int>(i) ? Gold : Grey;
    }
    net::OnlineSession& online = net::OnlineSession::Get();
    Title.Text = "ONLINE";
    for (auto& line : Lines) line.Text.clear();
    switch (step) {
        case Step::Choose:
            Lines[0].Text = "Choose with the arrow keys, then press Enter";
            break;
        case Step::Typing:
            Title.Text = "JOIN";
            Lines[0].Text = "The host's address:";
            Lines[1].Text = typed_ + "_";
            Lines[2].Text = "Enter calls, Esc goes back";
            break;
        case Step::Hosting:
            Title.Text = "HOST";
            // The addresses are read again on every redraw while hosting.
            Lines[0].Text = LocalAddresses();
            Lines[1].Text =
                "port " + std::to_string(online.Connection().Port()) + ": waiting for the other player";
            Lines[2].Text = "Esc goes back";
            break;
        case Step::Joining:
            Title.Text = "JOIN";
            Lines[0].Text = "calling " + online.Address();
            Lines[2].Text = "Esc goes back";
            break;
        case Step::Session:
            Title.Text = online.Hosting() ? "HOST" : "JOIN";
            Lines[0].Text = "playing with " + online.PeerName();
            Lines[2].Text = "Esc leaves the session";
            break;
        case Step::Traversing:
            Title.Text = online.Hosting() ? "HOST" : "JOIN";
            Lines[0].Text = online.Path()->Status();
            Lines[2].Text = "Esc goes back";
            break;
        case Step::Watching:
            Title.Text = "WATCH";
            Lines[0].Text = "watching " + net::WatchSession::Get().Address();
            Lines[1].Text = "waiting for the next fight";
            Lines[2].Text = "Esc goes back";
            break;
    }
    Application::Get().Refresh();
}

bool Online1Screen::StartHost(uint16_t port) {
    // Restarts the count that TraceSpectators compares with the new connection's refusals.
    spectatorsRefused_ = 0;
    try {
        // Host throws NetError when it cannot start, and Fail then shows why and returns to the
        // choice.
        net::OnlineSession::Get().Host(port);
        Show(Step::Hosting);
        return true;
    } catch (const net::NetError& error) {
        Fail(error.what());
        return false;
    }
}

bool Online1Screen::StartJoin(const std::string& address, uint16_t port) {
    // The field holds what was called, to call again after a failure.
    typed_ = address + (port == net::DefaultPort ? "" : ":" + std::to_string(port));
    try {
        net::OnlineSession::Get().Join(address, port);
        // ShowProgress counts the give-up time from this moment.
        callStartMs_ = Application::Get().GetBackend().NowMs();
        Show(Step::Joining);
        return true;
    } catch (const net::NetError& error) {
        Fail(error.what());
        return false;
    }
}

bool Online1Screen::StartOffered(bool host, const std::string& offerFile, const std::string& answerFile) {
    // No servers are offered here, so the settings' servers are the ones chosen.
    return StartTraversal(host, std::make_shared<net::traversal::FileExchange>(host, offerFile, answerFile), {});
}

net::traversal::IceServers ChosenIceServers(const net::traversal::IceServers& offered) {
    // ServersFromSettings may throw NetError for a bad server; callers call this inside their try
    // blocks so that it becomes a shown problem.
    const settings::TraversalSettings& chosen = OwnSettings().Settings.Traversal;
    net::traversal::IceServers servers =
        net::traversal::ServersFromSettings(chosen.Stun, chosen.Turn, chosen.TurnUser, chosen.TurnPassword);
    if (offered.Stun.Given()) servers.Stun = offered.Stun;
    // An offered TURN server replaces the settings' server together with its user and password, so
    // that credentials of one server never go with another.
    if (offered.Turn.Given()) {
        servers.Turn = offered.Turn;
        servers.TurnUser = offered.TurnUser;
        servers.TurnPassword = offered.TurnPassword;
    }
    return servers;
}

bool Online1Screen::StartTraversal(bool host, std::shared_ptr<net::traversal::OfferExchange> exchange,
                                   const net::traversal::IceServers& offered) {
    try {
        // ChosenIceServers runs inside the try, so a bad server ends in Fail like any other start
        // error.
        net::OnlineSession::Get().Traverse({host, std::move(exchange), ChosenIceServers(offered)});
        Show(Step::Traversing);
        return true;
    } catch (const net::NetError& error) {
        Fail(error.what());
        return false;
    }
}

bool Online1Screen::StartWatchTraversal(std::shared_ptr<net::traversal::OfferExchange> exchange,
                                        const net::traversal::IceServers& offered) {
    // The lambda captures by reference but runs at once inside BeginWatching, while the arguments
    // still exist; a spectator never takes the host's side, hence false.
    return BeginWatching([&] { net::WatchSession::Get().Traverse({false, std::move(exchange), ChosenIceServers(offered)}); });
}

bool Online1Screen::StartWatch(const std::string& address, uint16_t port) {
    return BeginWatching([&] { net::WatchSession::Get().Watch(address, port); });
}

// Tracing and the Watching step happen only if start returned without throwing.
bool Online1Screen::BeginWatching(const std::function<void()>& start) {
    try {
        start();
        TraceNet("watching", net::WatchSession::Get().Address());
        Show(Step::Watching);
        return true;
    } catch (const net::NetError& error) {
        Fail(error.what());
        return false;
    }
}

void Online1Screen::ServiceWatch() {
    net::WatchSession& watch = net::WatchSession::Get();
    // A watch that has ended goes back to the choice without a problem.
    if (!watch.Active()) return Show(Step::Choose);
    watch.Service(Application::Get().GetBackend().NowMs());
    if (const std::string problem = watch.Problem(); !problem.empty()) return Fail(problem);
    // No fights can arrive until the link to the host is calling.
    if (!watch.Calling()) return;
    // Each setup packet starts one watched fight; fighting_ stops Service from doing anything
    // until the fight ends, and then the Watching text is redrawn.
    if (std::optional<net::SetupPacket> fight = watch.Link().TakeSetup()) {
        fighting_ = true;
        OpenWatchedFight(*fight, [this](const FightOutcome&) {
            fighting_ = false;
            Show(step_);
        });
    }
}

void Online1Screen::Traverse() {
    net::OnlineSession& online = net::OnlineSession::Get();
    online.Service(Application::Get().GetBackend().NowMs());
    // A traversal problem ends the session at once.
    if (!online.Path()->Problem().empty()) return Fail(online.Path()->Problem());
    if (online.Traversing()) {
        // While searching, the screen redraws only when the status text has changed, not on every
        // tick.
        if (Lines[0].Text != online.Path()->Status()) Show(step_);
        return;
    }
    // Once a path is found, the give-up countdown starts from now rather than from the start of
    // the traversal.
    callStartMs_ = Application::Get().GetBackend().NowMs();
    Show(online.Hosting() ? Step::Hosting : Step::Joining);
}

// Closes the selection, logs and traces the problem, ends both sessions, and then shows the
// problem on the choice.
void Online1Screen::Fail(std::string problem) {
    Application& app = Application::Get();
    if (Start1Screen::Get().IsOpen()) app.Close(Start1Screen::Get());
    std::cerr << "talvara: online: " << problem << std::endl;
    TraceNet("disconnect", problem);
    net::WatchSession::Get().End();
    net::OnlineSession::Get().End(problem);
    Problem.Text = problem;
    // Cleared after the sessions end, so a later Load does not show the same problem a second
    // time.
    net::OnlineSession::Get().LastProblem.clear();
    Show(Step::Choose);
    // The lobby hears of the problem last, after this screen has returned to the choice.
    Lobby1Screen::Get().ReturnAfterSession(problem);
}

void Online1Screen::KeyDown(int code) {
    switch (step_) {
        case Step::Choose:
            if (code == vk::Left || code == vk::Right) {
                // Left or Right chooses HOST or JOIN, even from LOBBY.
                choice_ = code == vk::Left ? 0 : 1;
                Show(step_);
            }
            // The lobby sits below HOST and JOIN.
            if (code == vk::Down || code == vk::Up) {
                // Down always goes to LOBBY and Up always goes back to HOST, whatever was chosen
                // before.
                choice_ = code == vk::Down ? 2 : 0;
                Show(step_);
            }
            if (code == vk::Enter && choice_ == 2) {
                Problem.Text.clear();
                Application::Get().Open(Lobby1Screen::Get());
            }
            if (code == vk::Enter && choice_ == 0) StartHost(net::DefaultPort);
            if (code == vk::Enter && choice_ == 1) {
                // An empty field is filled with the last saved address.
                if (typed_.empty()) typed_ = OwnSettings().Settings.Online.Address;
                Problem.Text.clear();
                Show(Step::Typing);
            }
            // Esc on the choice closes the screen, and Unload then ends every session.
            if (code == vk::Escape) Application::Get().Close(*this);
            break;
        case Step::Typing:
            if (code == vk::Backspace && !typed_.empty()) typed_.pop_back();
            // The colon's key gives no character of its own here: with or without Shift it is the colon.
            if (code == vk::Semicolon && typed_.size() < 40) typed_ += ':';
            if (code == vk::Escape) return Show(Step::Choose);
            if (code == vk::Enter && typed_.empty()) {
                Problem.Text = "type the host's address or name first";
                return Show(step_);
            }
            // Six letters of a private match's code: the lobby finds the friend who made it.
            if (const std::optional<std::string> privateCode = lobby::ReadPrivateCode(typed_);
                code == vk::Enter && privateCode) {
                Lobby1Screen::Get().JoinPrivate(*privateCode);
                // The choice is shown first, so that coming back from the lobby finds it.
                Show(Step::Choose);
                return Application::Get().Open(Lobby1Screen::Get());
            }
            if (code == vk::Enter) {
                settings::SettingsFile& file = OwnSettings();
                // The address is saved before its port is checked, so even an address with a bad
                // port is remembered.
                file.Settings.Online.Address = typed_;
                file.Save(std::cerr);
                // The last colon splits off the port: "host:7000" calls "host" on 7000, and with
                // no colon substr takes the whole text on the default port.
                const auto colon = typed_.rfind(':');
                int port = net::DefaultPort;
                if (colon != std::string::npos) port = std::atoi(typed_.c_str() + colon + 1);
                // atoi gives 0 for "host:" or "host:abc", so those fail here, as does
                // "host:99999".
                if (port < 1 || port > 65535) return Fail("no such port in " + typed_);
                StartJoin(typed_.substr(0, colon), static_cast<uint16_t>(port));
                return;
            }
            // Any other key, Backspace among them, redraws the typed line.
            Show(step_);
            break;
        default:
            // Esc during any session step ends it but keeps this screen open, unlike Esc on the
            // choice.
            if (code == vk::Escape) {
                net::WatchSession::Get().End();
                net::OnlineSession::Get().End("you left the session");
                net::OnlineSession::Get().LastProblem.clear();
                Show(Step::Choose);
            }
            break;
    }
}

// The address or the host's name: letters, digits, dots and hyphens, and a colon before the port.
void Online1Screen::KeyPress(int character) {
    if (step_ != Step::Typing || typed_.size() >= 40) return;
    // The character < 128 test admits only ASCII letters and digits; anything else, spaces
    // included, is ignored.
    if ((character < 128 && std::isalnum(character)) || character == '.' || character == '-' || character == ':') {
        typed_ += static_cast<char>(character);
        Show(step_);
    }
}

// Who came to watch the host's match, who went, and who was turned away; fights included.
void Online1Screen::TraceSpectators() {
    net::OnlineSession& online = net::OnlineSession::Get();
    // Spectators exist only while a session is active, and with no hub nothing is traced.
    net::SpectatorHub* spectators = online.Active() ? online.Spectators() : nullptr;
    if (!spectators) return;
    for (const net::SpectatorNews& news : spectators->TakeNews()) {
        const bool joined = news.What == net::SpectatorNews::Kind::Joined;
        // A departure carries its reason; a join has no message.
        TraceNet(joined ? "spectator-joined" : "spectator-left", joined ? "" : news.Why);
    }
    // The connection's count of refusals only grows, so a change means new refusals: going from 2
    // to 5 between ticks writes a single event.
    if (online.Connection().SpectatorsRefused() == spectatorsRefused_) return;
    spectatorsRefused_ = online.Connection().SpectatorsRefused();
    TraceNet("spectator-refused", "the match already has " + std::to_string(net::MaxSpectators) + " spectators");
}

// Lobby and spectator news are serviced even during a fight; after that, a running fight keeps the
// session going itself, so nothing else happens here until it ends.
void Online1Screen::Service() {
    Lobby1Screen::Get().ServiceWhileAway();
    TraceSpectators();
    if (fighting_) return;
    if (step_ == Step::Watching) return ServiceWatch();
    Application& app = Application::Get();
    net::OnlineSession& online = net::OnlineSession::Get();
    if (online.Traversing()) return Traverse();
    if (!online.Active()) {
        // The session ended in a fight or on the selection: say why, and offer a new one.
        if (step_ != Step::Choose && step_ != Step::Typing) {
            if (Start1Screen::Get().IsOpen()) app.Close(Start1Screen::Get());
            Problem.Text = online.LastProblem;
            online.LastProblem.clear();
            Show(Step::Choose);
            Lobby1Screen::Get().ReturnAfterSession(Problem.Text);
        }
        return;
    }
    online.Service(app.GetBackend().NowMs());
    net::SessionLink& link = online.Link();
    // Connection problems are checked before the link's own problems.
    if (!online.Connection().Problem().empty()) return Fail(online.Connection().Problem());
    if (!link.Problem().empty()) {
        if (link.Mismatch()) TraceNet("mismatch", link.Problem());
        return Fail(link.Problem());
    }
    ShowProgress();
    // Until the link is ready, only the countdown or the figures change.
    if (!link.Ready()) return;
    // On the first ready tick the connection is traced once and the screen switches to Session;
    // ShowProgress runs again because Session shows figures instead of the countdown.
    if (step_ != Step::Session) {
        TraceNet("connected", online.PeerName());
        Show(Step::Session);
        ShowProgress();
    }
    // A setup sent by the host starts the same fight on the joiner.
    if (std::optional<net::SetupPacket> setup = link.TakeSetup()) return StartFight(*setup);
    Start1Screen& selection = Start1Screen::Get();
    if (online.Hosting() && !AutoFight.first.empty()) {
        const std::pair<std::string, std::string> codes = AutoFight;
        // Cleared before use, so the command line's fight starts only once.
        AutoFight = {};
        return HostFight(Module1::SlotOfCode(codes.first), Module1::SlotOfCode(codes.second));
    }
    if (online.Hosting() && selection.IsOpen() && selection.OnlineChosen()) {
        const std::optional<net::PickPacket> peer = link.PeerPick();
        // The host starts a fight only once both sides have chosen: its own cursor against the
        // slot the peer picked.
        if (peer && peer->Chosen) return HostFight(selection.Player1Cursor, peer->Slot);
    }
    // Between fights the selection comes back for the rematch.
    if (app.Top() == this) app.Open(selection);
}

void Online1Screen::ShowProgress() {
    net::OnlineSession& online = net::OnlineSession::Get();
    std::string text;
    if (step_ == Step::Joining && !online.Connection().Connected()) {
        // Rounds up to whole seconds: 4001 ms left shows 5 s, and a countdown that has run out
        // shows 0.
        const int64_t left = net::JoinGiveUpMs - (Application::Get().GetBackend().NowMs() - callStartMs_);
        text = "no answer yet: giving up in " + std::to_string(std::max<int64_t>(0, (left + 999) / 1000)) + " s";
    } else if (step_ == Step::Session) {
        text = online.Figures();
    }
    // The screen refreshes only when the text has changed.
    if (text == Lines[1].Text) return;
    Lines[1].Text = text;
    Application::Get().Refresh();
}

void Online1Screen::HostFight(int slot1, int slot2) {
    static std::random_device entropy;
    net::SetupPacket setup;
    setup.Player1Slot = static_cast<uint8_t>(slot1);
    setup.Player2Slot = static_cast<uint8_t>(slot2);
    // The seed travels in the setup packet, so both sides get the same one.
    setup.Seed = entropy();
    // The fight's number goes with it to the fight screen, which tells the spectators.
    setup.Match = net::OnlineSession::Get().Link().NextMatch();
    // The setup is sent to the peer before the host starts its own fight.
    net::OnlineSession::Get().Link().StartFight(setup);
    StartFight(setup);
}

void Online1Screen::StartFight(const net::SetupPacket& setup) {
    Application& app = Application::Get();
    GameSettings& settings = Module1::Settings();
    settings.Player1Fighter = Module1::CodeOfSlot(setup.Player1Slot);
    settings.Player2Fighter = Module1::CodeOfSlot(setup.Player2Slot);
    // Only the second player is set to the network; the first player's device is left as it was.
    settings.Player2Device = PlayerDevice::Network;
    if (Start1Screen::Get().IsOpen()) app.Close(Start1Screen::Get());
    fighting_ = true;
    // When the fight ends, fighting_ lets Service run again and OpenScreenAfter picks the next
    // screen from the outcome.
    OpenFight(setup, [this](const FightOutcome& outcome) {
        fighting_ = false;
        OpenScreenAfter(outcome);
    });
}

void Online1Screen::Paint(platform::Surface& frame) {
    // Drawn on a window-sized surface first, then copied clipped into the frame at the window's
    // place.
    platform::Surface window(bounds_.Width(), bounds_.Height());
    background_.Paint(window, 0, 0);
    Title.Paint(window, 0, 0);
    for (const auto& choice : Choice) choice.Paint(window, 0, 0);
    for (const auto& line : Lines) line.Paint(window, 0, 0);
    Problem.Paint(window, 0, 0);
    frame.CopyClipped(bounds_.Left, bounds_.Top, window);
}

platform::Screen& Online1() {
    return Online1Screen::Get();
}

}  // namespace talvara
