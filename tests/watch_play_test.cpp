// Spectators of an online match: headless games in real time over loopback, a host, the one who
// joins, and one or more watching with --watch.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <map>

#include "support/game_run.h"

using namespace talvara::testing;

namespace {

// Scripts end these runs once their last step is done; this only ends a run that got stuck.
constexpr const char* UntilStuck = "120000";

// A UDP port free now, for this test's host.
int FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

GameRun Play(std::vector<std::string> args, const std::string& script, std::vector<std::string> launcher = {}) {
    TempDir home;
    RunSetup setup;
    setup.Launcher = std::move(launcher);
    setup.Environment = {"XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                         "TALVARA_CONFIG_DIR=" + home.File("config")};
    args.insert(args.begin(), "--realtime");
    args.insert(args.end(), {"--until", UntilStuck});
    return RunGame(args, script, setup);
}

std::vector<Json> Events(const GameRun& run, const std::string& ev, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& event : run.Events(ev))
        if (event.Str("kind") == kind) found.push_back(event);
    return found;
}

// The host's passes are numbered from 1 without a gap or a repeat: nothing held the fight back
// or ran a pass twice.
void ExpectEveryPassOnce(const GameRun& run) {
    const std::vector<Json> passes = run.Passes();
    for (size_t i = 0; i < passes.size(); ++i) ASSERT_EQ(passes[i].Int("n"), int64_t(i + 1));
}

struct Match {
    GameRun Host, Join;
    std::vector<GameRun> Spectators;
};

// The host forfeits once `hostGate` has come, then leaves once `hostLeaves` has; the one who joins
// leaves when the host has gone. Spectators start after the host, before the one who joins.
Match PlayWatched(const std::string& hostGate, const std::string& hostLeaves,
                  const std::vector<std::pair<std::string, std::vector<std::string>>>& spectators) {
    const std::string port = std::to_string(FreeUdpPort());
    auto host = std::async(std::launch::async, Play,
                           std::vector<std::string>{"--host", port, "--fight", "n", "p"},
                           hostGate + "\n+300 tap ESC\n+50 tap ENTER\n" + hostLeaves + "\n+200 end\n",
                           std::vector<std::string>{});
    usleep(300 * 1000);
    std::vector<std::future<GameRun>> watching;
    for (const auto& [script, launcher] : spectators)
        watching.push_back(std::async(std::launch::async, Play,
                                      std::vector<std::string>{"--watch", "127.0.0.1:" + port}, script, launcher));
    usleep(300 * 1000);
    Match match;
    match.Join = Play({"--join", "127.0.0.1:" + port}, "net:disconnect\n+200 end\n");
    match.Host = host.get();
    for (auto& spectator : watching) match.Spectators.push_back(spectator.get());
    return match;
}

// A spectator from the first pass to the forfeit: it runs the players' fight from their confirmed
// inputs and ends with their checksum, after the same passes; the music played for it too.
TEST(SpectatorPlay, ASpectatorEndsWithThePlayersChecksum) {
    const Match match = PlayWatched("pass:300", "net:spectator-left", {{"close:Form1\n+200 end\n", {}}});
    ASSERT_EQ(match.Host.ExitCode, 0) << match.Host.Stderr;
    const GameRun& spectator = match.Spectators[0];
    ASSERT_EQ(spectator.ExitCode, 0) << spectator.Stderr;
    const std::vector<Json> hostEnd = Events(match.Host, "net", "end");
    const std::vector<Json> joinEnd = Events(match.Join, "net", "end");
    const std::vector<Json> watchEnd = Events(spectator, "watch", "end");
    ASSERT_EQ(hostEnd.size(), 1u) << match.Host.Stderr;
    ASSERT_EQ(joinEnd.size(), 1u) << match.Join.Stderr;
    ASSERT_EQ(watchEnd.size(), 1u) << spectator.Stderr;
    EXPECT_EQ(joinEnd[0].Str("checksum"), hostEnd[0].Str("checksum"));
    EXPECT_EQ(watchEnd[0].Str("checksum"), hostEnd[0].Str("checksum"));
    EXPECT_EQ(watchEnd[0].Int("pass"), hostEnd[0].Int("pass"));
    EXPECT_TRUE(watchEnd[0].Bool("agrees"));
    EXPECT_EQ(Events(match.Host, "net", "spectator-joined").size(), 1u);
    // The spectator's passes are the host's, pass for pass.
    const std::vector<Json> hostPasses = match.Host.Passes(), watchedPasses = spectator.Passes();
    ASSERT_FALSE(watchedPasses.empty());
    for (size_t i = 0; i < std::min(hostPasses.size(), watchedPasses.size()); ++i)
        ASSERT_EQ(watchedPasses[i].Str("Checksum"), hostPasses[i].Str("Checksum")) << "pass " << i + 1;
    ExpectEveryPassOnce(match.Host);
    ExpectEveryPassOnce(spectator);
    const std::vector<Json> fight = Events(spectator, "watch", "fight");
    ASSERT_EQ(fight.size(), 1u);
    EXPECT_EQ(fight[0].Str("player1"), "n");
    EXPECT_EQ(fight[0].Str("player2"), "p");
}

// Two spectators: one killed without a goodbye once it has watched 60 passes, and one that calls
// only then, and so starts far behind. The players' fight runs on, every pass once, and both agree;
// the host drops the silent one, and the late one catches up and still ends on their checksum.
TEST(SpectatorPlay, AVanishedSpectatorDisturbsNothingAndALateOneCatchesUp) {
    TempDir signals;
    const std::string vanished = signals.File("vanished");
    const std::vector<std::string> killedAfter60Passes = {
        "sh", "-c",
        "\"$@\" & game=$!; "
        "until [ \"$(grep -c '\"ev\":\"pass\"' trace.jsonl 2>/dev/null)\" -ge 60 ]; do "
        "kill -0 $game 2>/dev/null || exit 1; sleep 0.05; done; kill -KILL $game; touch '" + vanished + "'; "
        "wait $game; exit 0",
        "sh"};
    // Gives up with the stuck run's own limit.
    const std::vector<std::string> afterTheVanishing = {
        "sh", "-c", "n=0; until [ -e '" + vanished + "' ] || [ $n -ge 2400 ]; do sleep 0.05; n=$((n+1)); done; exec \"$@\"",
        "sh"};
    const Match match = PlayWatched("net:spectator-left", "net:spectator-left",
                                    {{"", killedAfter60Passes}, {"close:Form1\n+200 end\n", afterTheVanishing}});
    ASSERT_EQ(match.Host.ExitCode, 0) << match.Host.Stderr;
    ASSERT_EQ(match.Join.ExitCode, 0) << match.Join.Stderr;
    const std::vector<Json> hostEnd = Events(match.Host, "net", "end");
    const std::vector<Json> joinEnd = Events(match.Join, "net", "end");
    ASSERT_EQ(hostEnd.size(), 1u) << match.Host.Stderr;
    ASSERT_EQ(joinEnd.size(), 1u) << match.Join.Stderr;
    EXPECT_EQ(joinEnd[0].Str("checksum"), hostEnd[0].Str("checksum"));
    EXPECT_TRUE(Events(match.Host, "net", "desync").empty());
    ExpectEveryPassOnce(match.Host);
    ExpectEveryPassOnce(match.Join);
    EXPECT_EQ(Events(match.Host, "net", "spectator-joined").size(), 2u);
    const std::vector<Json> left = Events(match.Host, "net", "spectator-left");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_LT(left[0].Int("t"), hostEnd[0].Int("t"));

    const GameRun& late = match.Spectators[1];
    ASSERT_EQ(late.ExitCode, 0) << late.Stderr;
    const std::vector<Json> catchUp = Events(late, "watch", "catch-up");
    ASSERT_FALSE(catchUp.empty()) << late.Stderr;
    EXPECT_GT(catchUp[0].Int("behind"), 30);
    EXPECT_FALSE(Events(late, "watch", "caught-up").empty());
    const std::vector<Json> watchEnd = Events(late, "watch", "end");
    ASSERT_EQ(watchEnd.size(), 1u) << late.Stderr;
    EXPECT_EQ(watchEnd[0].Str("checksum"), hostEnd[0].Str("checksum"));
    ExpectEveryPassOnce(late);
}

}  // namespace
