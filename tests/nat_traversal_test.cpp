// Two headless games in real time behind home routers built of network namespaces
// (tests/nat/nat_bed.sh, which runs these tests): each finds the other through a connection offer,
// handed over in the lobby or in two files, and the path ICE chooses is the one the routers allow,
// direct, mapped or relayed by TURN.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "support/game_run.h"
#include "support/lobby_scripts.h"

using namespace talvara::testing;
namespace fs = std::filesystem;

namespace {

// Scripts end these runs once their fight is over; this only ends a run that got stuck.
constexpr const char* UntilStuck = "120000";

std::string Bed(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Namespace(const std::string& name) {
    return Bed("NAT_BED_PREFIX") + "-" + name;
}

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* out = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
        pclose(out);
    }
    return text;
}

// The packets and bytes an iptables rule of the public namespace counted, by its comment.
struct Count {
    int64_t Packets = -1, Bytes = -1;
};
Count Counted(const std::string& comment) {
    std::istringstream rules(Output("ip netns exec " + Namespace("public") + " iptables-legacy -L -v -x -n"));
    Count count;
    for (std::string line; std::getline(rules, line);)
        if (line.find("/* " + comment + " */") != std::string::npos) std::istringstream(line) >> count.Packets >> count.Bytes;
    return count;
}

struct Side {
    GameRun Run;
    std::vector<std::string> Recordings;

    std::vector<Json> Net(const std::string& kind) const { return Of("net", kind); }
    std::vector<Json> Lobby(const std::string& kind) const { return Of("lobby", kind); }
    std::vector<Json> Of(const std::string& ev, const std::string& kind) const {
        std::vector<Json> found;
        for (const Json& event : Run.Events(ev))
            if (event.Str("kind") == kind) found.push_back(event);
        return found;
    }
};

struct Players {
    Side Host, Join;
};

Side RunBehind(const TempDir& home, const std::string& router, const std::string& settings,
               std::vector<std::string> args, const std::string& script, std::vector<std::string> launcher = {}) {
    fs::create_directories(home.File("config"));
    std::ofstream(home.File("config/talvara.ini")) << settings;
    RunSetup setup;
    setup.Launcher = {"ip", "netns", "exec", Namespace("player-" + router)};
    setup.Launcher.insert(setup.Launcher.end(), launcher.begin(), launcher.end());
    setup.Environment = {"XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                         "TALVARA_CONFIG_DIR=" + home.File("config")};
    args.insert(args.begin(), "--realtime");
    args.insert(args.end(), {"--until", UntilStuck});
    Side side;
    side.Run = RunGame(args, script, setup);
    if (fs::exists(home.File("data/talvara/replays")))
        for (const auto& entry : fs::directory_iterator(home.File("data/talvara/replays"))) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            side.Recordings.push_back(text.str());
        }
    return side;
}

// The host behind router `hostRouter` hosts a fight it forfeits after 120 passes; the other joins
// from behind `joinRouter`; the offer and answer go through two files. Both leave once the fight
// screen has closed.
Players Play(const std::string& hostRouter, const std::string& joinRouter, const std::string& turnPassword) {
    TempDir exchange, hostHome, joinHome;
    const std::string offer = exchange.File("offer"), answer = exchange.File("answer");
    const std::string settings = "[traversal]\nstun = " + Bed("NAT_BED_STUN") + "\nturn = " + Bed("NAT_BED_STUN") +
                                 "\nturn_user = " + Bed("NAT_BED_TURN_USER") + "\nturn_password = " + turnPassword + "\n";
    auto host = std::async(std::launch::async, RunBehind, std::cref(hostHome), hostRouter, settings,
                           std::vector<std::string>{"--host-offer", offer, answer, "--fight", "n", "p"},
                           "pass:120 tap ESC\n+50 tap ENTER\nclose:Form1\n+500 end\n", std::vector<std::string>{});
    Side join = RunBehind(joinHome, joinRouter, settings, {"--join-offer", offer, answer}, "close:Form1\n+500 end\n");
    return {host.get(), join};
}

// The lobby's settings: nothing of STUN or TURN, which the lobby hands out.
std::string LobbySettings(const std::string& lobby, const std::string& nick) {
    return "[lobby]\nserver = " + Bed(lobby == "refusing" ? "NAT_BED_REFUSING_LOBBY" : "NAT_BED_LOBBY") +
           "\nnickname = " + nick + "\nca_file = " + Bed(lobby == "refusing" ? "NAT_BED_REFUSING_LOBBY_CA" : "NAT_BED_LOBBY_CA") +
           "\n";
}

// The same through the lobby: the host finds the other there and challenges them, who accepts.
Players PlayThroughTheLobby(const std::string& hostRouter, const std::string& joinRouter, const std::string& lobby = "") {
    TempDir hostHome, joinHome;
    auto host = std::async(std::launch::async, RunBehind, std::cref(hostHome), hostRouter, LobbySettings(lobby, "ann"),
                           std::vector<std::string>{}, ToLobby + "lobby:player\n+300 tap ENTER\n" + HostFight,
                           std::vector<std::string>{});
    Side join = RunBehind(joinHome, joinRouter, LobbySettings(lobby, "bob"), {},
                          ToLobby + "lobby:challenged\n+300 tap ENTER\n" + JoinFight);
    return {host.get(), join};
}

// A private match: the host makes the code, the other types it on JOIN.
Players PlayByCode(const std::string& hostRouter, const std::string& joinRouter) {
    TempDir hostHome, joinHome;
    const std::string hostTrace = hostHome.File("trace.jsonl");
    auto host = std::async(std::launch::async, RunBehind, std::cref(hostHome), hostRouter, LobbySettings("", "ann"),
                           std::vector<std::string>{}, ToLobby + "lobby:joined\n+300 tap ENTER\n" + HostFight,
                           ShareTrace(hostTrace));
    Side join = RunBehind(joinHome, joinRouter, LobbySettings("", "bob"), {},
                          ToJoin + "# the code\n+100 tap ENTER\n" + JoinFight, TypeCodeFrom(hostTrace));
    return {host.get(), join};
}

std::string PathOf(const Side& side) {
    const std::vector<Json> paths = side.Net("path");
    return paths.size() == 1 ? paths[0].Str("path") : "none: " + side.Run.Stderr;
}

// A figure of the host's count of what crossed the path; -1 without one.
int64_t HostTraffic(const Players& players, const char* figure) {
    const std::vector<Json> traffic = players.Host.Net("traffic");
    EXPECT_EQ(traffic.size(), 1u) << players.Host.Run.Stderr;
    return traffic.size() == 1 ? std::stoll(traffic[0].Str(figure)) : -1;
}

// Both sides took `path`, ended the fight at the same pass with the same checksum, and the host's
// recording plays back offline to it.
void ExpectTheSameFightOn(const Players& players, const std::string& path) {
    EXPECT_EQ(PathOf(players.Host), path);
    EXPECT_EQ(PathOf(players.Join), path);
    const std::vector<Json> hostEnds = players.Host.Net("end"), joinEnds = players.Join.Net("end");
    ASSERT_EQ(hostEnds.size(), 1u) << players.Host.Run.Stderr;
    ASSERT_EQ(joinEnds.size(), 1u) << players.Join.Run.Stderr;
    EXPECT_EQ(hostEnds[0].Int("pass"), joinEnds[0].Int("pass"));
    EXPECT_EQ(hostEnds[0].Str("checksum"), joinEnds[0].Str("checksum"));
    ASSERT_EQ(players.Host.Recordings.size(), 1u);
    TempDir replays;
    std::ofstream(replays.File("online.rec")) << players.Host.Recordings[0];
    const GameRun replay = RunGame({"--replay", replays.File("online.rec")});
    EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
    ASSERT_FALSE(replay.Passes().empty());
    EXPECT_EQ(replay.Passes().back().Str("Checksum"), hostEnds[0].Str("checksum"));
}

class NatTraversal : public ::testing::Test {
protected:
    void SetUp() override {
        if (Bed("NAT_BED_PREFIX").empty()) GTEST_SKIP() << "not inside tests/nat/nat_bed.sh";
        Output("ip netns exec " + Namespace("public") + " iptables-legacy -Z");
    }
};

// Two routers that keep the player's port, met in the lobby: the punched path is direct, and
// coturn relays none of the fight (only ICE's few checks of the relayed pairs reach its relays).
// The TURN server came from the lobby.
TEST_F(NatTraversal, PortPreservingRoutersPunchADirectPath) {
    const Players players = PlayThroughTheLobby("a", "u");
    ExpectTheSameFightOn(players, "direct");
    EXPECT_LT(Counted("turn-relayed").Packets * 10, HostTraffic(players, "datagrams"))
        << "the fight went through coturn";
    for (const Side* side : {&players.Host, &players.Join}) {
        const std::vector<Json> services = side->Lobby("services");
        ASSERT_EQ(services.size(), 1u) << side->Run.Stderr;
        EXPECT_EQ(services[0].Str("turn"), Bed("NAT_BED_STUN"));
    }
}

// A symmetric router gives each destination a port of its own: nothing punches through, and the
// fight runs through the TURN relay the lobby handed out, sealed as ever.
TEST_F(NatTraversal, ASymmetricRouterFallsBackToTheRelay) {
    const Players players = PlayThroughTheLobby("a", "s");
    ExpectTheSameFightOn(players, "relayed");
    EXPECT_GE(Counted("turn-relayed").Bytes, HostTraffic(players, "sent") / 2);
    // The figures of docs/online.md.
    std::cout << "coturn carried " << Counted("turn-in").Bytes << " bytes in and " << Counted("turn-out").Bytes
              << " out; the game's own: " << HostTraffic(players, "sent") << " sent, "
              << HostTraffic(players, "received") << " received" << std::endl;
}

// The host's router forwards a port, asked through `method`: the one behind the symmetric router
// reaches the host at the mapping, without the relay, and the mapping is gone once the host has left.
void ExpectTheMappingMadeUsedAndRemoved(const Players& players, const std::string& method) {
    ExpectTheSameFightOn(players, "mapped");
    const std::vector<Json> mapping = players.Host.Net("mapping");
    ASSERT_EQ(mapping.size(), 1u) << players.Host.Run.Stderr;
    EXPECT_EQ(mapping[0].Str("method"), method);
    EXPECT_EQ(players.Join.Net("path")[0].Str("remote"), mapping[0].Str("message").substr(method.size() + 1));
    ASSERT_EQ(players.Host.Net("unmapped").size(), 1u);
    const std::string rules =
        Output("ip netns exec " + Namespace("router-u") + " iptables-legacy -t nat -S MINIUPNPD");
    EXPECT_EQ(rules.find("DNAT"), std::string::npos) << rules;
}

// Through UPnP, with the offer and answer in two files.
TEST_F(NatTraversal, TheRoutersMappingIsMadeUsedAndRemoved) {
    ExpectTheMappingMadeUsedAndRemoved(Play("u", "s", Bed("NAT_BED_TURN_PASSWORD")), "UPnP");
}

// A private match by code through the lobby, the host's router mapping through NAT-PMP: its UPnP
// discovery is kept from the router for this case, as on a router that speaks only NAT-PMP.
TEST_F(NatTraversal, APrivateMatchByCodeUsesANatPmpMapping) {
    const std::string ssdp = " INPUT -i lan -p udp --dport 1900 -j DROP";
    const std::string router = "ip netns exec " + Namespace("router-u") + " iptables-legacy";
    Output(router + " -I" + ssdp);
    const Players players = PlayByCode("u", "s");
    Output(router + " -D" + ssdp);
    ExpectTheMappingMadeUsedAndRemoved(players, "NAT-PMP");
    const std::vector<Json> made = players.Host.Lobby("code"), typed = players.Join.Lobby("private");
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(typed.size(), 1u) << players.Join.Run.Stderr;
    EXPECT_EQ(typed[0].Str("code"), made[0].Str("code"));
}

// A lobby whose TURN credentials coturn refuses: the server is named on both sides; the direct
// path still plays.
TEST_F(NatTraversal, RefusedTurnCredentialsAreNamed) {
    const Players players = PlayThroughTheLobby("a", "u", "refusing");
    ExpectTheSameFightOn(players, "direct");
    for (const Side* side : {&players.Host, &players.Join}) {
        const std::vector<Json> turn = side->Net("turn");
        ASSERT_EQ(turn.size(), 1u) << side->Run.Stderr;
        const std::string message = "the TURN server " + Bed("NAT_BED_STUN") + " refused the credentials";
        EXPECT_EQ(turn[0].Str("message").substr(0, message.size()), message);
        EXPECT_NE(side->Run.Stderr.find(message), std::string::npos);
    }
}

// Ann, behind the router with UPnP, challenges Bob and they play; Cal, behind a third router, comes to the
// lobby once their match has begun and chooses WATCH. Ann waits on the selection until Cal has shaken
// hands, then plays the fight and gives it up.
TEST_F(NatTraversal, ASpectatorBehindAnotherRouterWatchesToTheEnd) {
    TempDir annHome, bobHome, calHome;
    const std::string annTrace = annHome.File("trace.jsonl");
    auto ann = std::async(std::launch::async, RunBehind, std::cref(annHome), "u", LobbySettings("", "ann"),
                          std::vector<std::string>{},
                          ToLobby + "lobby:player\n+300 tap ENTER\nopen:Start1\nnet:spectator-joined\n+300 tap ENTER\n"
                                    "pass:120 tap ESC\n+50 tap ENTER\nopen:Start1\n+500 end\n",
                          ShareTrace(annTrace));
    auto cal = std::async(std::launch::async, RunBehind, std::cref(calHome), "s", LobbySettings("", "cal"),
                          std::vector<std::string>{},
                          ToLobby + "lobby:joined\n+500 tap DOWN\n+100 tap DOWN\n+100 tap DOWN\n+100 tap ENTER\n"
                                    "close:Form1\n+200 end\n",
                          AfterTheMatchBegins(annTrace));
    Side bob = RunBehind(bobHome, "a", LobbySettings("", "bob"), {}, ToLobby + "lobby:challenged\n+300 tap ENTER\n" + JoinFight);
    const Players players{ann.get(), std::move(bob)};
    const Side spectator = cal.get();
    const std::vector<Json> hostEnds = players.Host.Net("end"), joinEnds = players.Join.Net("end");
    ASSERT_EQ(hostEnds.size(), 1u) << players.Host.Run.Stderr;
    ASSERT_EQ(joinEnds.size(), 1u) << players.Join.Run.Stderr;
    EXPECT_EQ(hostEnds[0].Str("checksum"), joinEnds[0].Str("checksum"));
    // Cal's own path to Ann, found through the lobby: nothing punches through the symmetric router.
    EXPECT_EQ(PathOf(spectator), "relayed");
    ASSERT_EQ(spectator.Lobby("match").size(), 1u) << spectator.Run.Stderr;
    EXPECT_EQ(spectator.Lobby("match")[0].Str("role"), "watch");
    const std::vector<Json> watched = spectator.Of("watch", "end");
    ASSERT_EQ(watched.size(), 1u) << spectator.Run.Stderr;
    EXPECT_EQ(watched[0].Str("checksum"), hostEnds[0].Str("checksum"));
    EXPECT_EQ(watched[0].Int("pass"), hostEnds[0].Int("pass"));
    // Ann found two paths, to Bob and to Cal, and asked her router for a mapping for Bob's alone.
    EXPECT_EQ(players.Host.Net("path").size(), 2u) << players.Host.Run.Stderr;
    EXPECT_EQ(players.Host.Net("mapping").size(), 1u) << players.Host.Run.Stderr;
}

}  // namespace
