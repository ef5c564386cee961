// Two headless games in real time behind home routers built of network namespaces
// (tests/nat/nat_bed.sh, which runs these tests): each finds the other through a connection offer,
// and the path ICE chooses is the one the routers allow, direct, mapped or relayed by TURN.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "support/game_run.h"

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

    std::vector<Json> Net(const std::string& kind) const {
        std::vector<Json> found;
        for (const Json& event : Run.Events("net"))
            if (event.Str("kind") == kind) found.push_back(event);
        return found;
    }
};

struct Players {
    Side Host, Join;
};

// The host behind router `hostRouter` hosts a fight it forfeits after 120 passes; the other joins
// from behind `joinRouter`. Both leave once the fight screen has closed.
Players Play(const std::string& hostRouter, const std::string& joinRouter, const std::string& turnPassword) {
    TempDir exchange, hostHome, joinHome;
    const std::string offer = exchange.File("offer"), answer = exchange.File("answer");
    auto play = [&](const TempDir& home, const std::string& router, std::vector<std::string> args,
                    const std::string& script) {
        fs::create_directories(home.File("config"));
        std::ofstream(home.File("config/talvara.ini"))
            << "[traversal]\nstun = " << Bed("NAT_BED_STUN") << "\nturn = " << Bed("NAT_BED_STUN")
            << "\nturn_user = " << Bed("NAT_BED_TURN_USER") << "\nturn_password = " << turnPassword << "\n";
        RunSetup setup;
        setup.Launcher = {"ip", "netns", "exec", Namespace("player-" + router)};
        setup.Environment = {"XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                             "TALVARA_CONFIG_DIR=" + home.File("config")};
        args.insert(args.begin(), "--realtime");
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
    };
    auto host = std::async(std::launch::async, play, std::cref(hostHome), hostRouter,
                           std::vector<std::string>{"--host-offer", offer, answer, "--fight", "n", "p", "--until",
                                                    UntilStuck},
                           "pass:120 tap ESC\n+50 tap ENTER\nclose:Form1\n+500 end\n");
    Side join = play(joinHome, joinRouter, {"--join-offer", offer, answer, "--until", UntilStuck},
                     "close:Form1\n+500 end\n");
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

// Two routers that keep the player's port: the punched path is direct, and coturn relays none of
// the fight (only ICE's few checks of the relayed pairs reach its relays).
TEST_F(NatTraversal, PortPreservingRoutersPunchADirectPath) {
    const Players players = Play("a", "u", Bed("NAT_BED_TURN_PASSWORD"));
    ExpectTheSameFightOn(players, "direct");
    EXPECT_LT(Counted("turn-relayed").Packets * 10, HostTraffic(players, "datagrams"))
        << "the fight went through coturn";
}

// A symmetric router gives each destination a port of its own: nothing punches through, and the
// fight runs through the TURN relay, sealed as ever.
TEST_F(NatTraversal, ASymmetricRouterFallsBackToTheRelay) {
    const Players players = Play("a", "s", Bed("NAT_BED_TURN_PASSWORD"));
    ExpectTheSameFightOn(players, "relayed");
    EXPECT_GE(Counted("turn-relayed").Bytes, HostTraffic(players, "sent") / 2);
    // The figures of docs/online.md.
    std::cout << "coturn carried " << Counted("turn-in").Bytes << " bytes in and " << Counted("turn-out").Bytes
              << " out; the game's own: " << HostTraffic(players, "sent") << " sent, "
              << HostTraffic(players, "received") << " received" << std::endl;
}

// The host's router maps a port through UPnP: the one behind the symmetric router reaches the
// host at the mapping, without the relay, and the mapping is gone once the host has left.
TEST_F(NatTraversal, TheRoutersMappingIsMadeUsedAndRemoved) {
    const Players players = Play("u", "s", Bed("NAT_BED_TURN_PASSWORD"));
    ExpectTheSameFightOn(players, "mapped");
    const std::vector<Json> mapping = players.Host.Net("mapping");
    ASSERT_EQ(mapping.size(), 1u) << players.Host.Run.Stderr;
    EXPECT_EQ(mapping[0].Str("method"), "UPnP");
    EXPECT_EQ(players.Join.Net("path")[0].Str("remote"), mapping[0].Str("message").substr(5));
    ASSERT_EQ(players.Host.Net("unmapped").size(), 1u);
    const std::string rules =
        Output("ip netns exec " + Namespace("router-u") + " iptables-legacy -t nat -S MINIUPNPD");
    EXPECT_EQ(rules.find("DNAT"), std::string::npos) << rules;
}

// A TURN server that refuses the credentials is named on both sides; the direct path still plays.
TEST_F(NatTraversal, RefusedTurnCredentialsAreNamed) {
    const Players players = Play("a", "u", "not-the-password");
    ExpectTheSameFightOn(players, "direct");
    for (const Side* side : {&players.Host, &players.Join}) {
        const std::vector<Json> turn = side->Net("turn");
        ASSERT_EQ(turn.size(), 1u) << side->Run.Stderr;
        const std::string message = "the TURN server " + Bed("NAT_BED_STUN") + " refused the credentials";
        EXPECT_EQ(turn[0].Str("message").substr(0, message.size()), message);
        EXPECT_NE(side->Run.Stderr.find(message), std::string::npos);
    }
}

}  // namespace
