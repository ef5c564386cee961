// Two headless games in real time over loopback, through the UDP relay that adds link faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>

#include "support/game_run.h"

using namespace talvara::testing;
namespace fs = std::filesystem;

namespace {

// Scripts end these runs once their last step is done; this only ends a run that got stuck.
constexpr const char* UntilStuck = "120000";

// A port for this test process's host, apart from other tests running at the same time.
int FreePort(int offset) {
    return 30000 + static_cast<int>(getpid() % 9000) * 3 + offset;
}

// talvara-net-relay between the one who joins and the host, stopped with the test.
class Relay {
public:
    Relay(int hostPort, const std::vector<std::string>& faults) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::vector<std::string> words = {TALVARA_NET_RELAY_EXE, "--listen", "0", "--to",
                                              "127.0.0.1:" + std::to_string(hostPort)};
            words.insert(words.end(), faults.begin(), faults.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[64] = "";
        if (!fgets(line, sizeof line, lines) || std::sscanf(line, "listening %d", &port_) != 1)
            throw std::runtime_error("the relay did not start");
        fclose(lines);
    }
    ~Relay() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Side {
    GameRun Run;
    std::vector<std::string> Recordings;  // their texts, oldest first
    bool DesyncFile = false;
    std::string Settings;  // talvara.ini as the run left it
};

// Runs the host and the one who joins at once, each with its own data and state folders.
std::pair<Side, Side> PlayOnline(const std::vector<std::string>& hostArgs, const std::string& hostScript,
                                 const std::vector<std::string>& joinArgs, const std::string& joinScript,
                                 bool traceJoin = true, std::vector<std::string> joinLauncher = {}) {
    TempDir hostHome, joinHome;
    auto play = [](const TempDir& home, std::vector<std::string> args, std::string script, bool trace,
                   std::vector<std::string> launcher) {
        RunSetup setup;
        setup.Launcher = std::move(launcher);
        fs::create_directories(home.File("config"));
        setup.Environment = {"XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                             "TALVARA_CONFIG_DIR=" + home.File("config")};
        setup.Trace = trace;
        args.insert(args.begin(), "--realtime");
        Side side;
        side.Run = RunGame(args, script, setup);
        std::vector<fs::path> files;
        if (fs::exists(home.File("data/talvara/replays")))
            for (const auto& entry : fs::directory_iterator(home.File("data/talvara/replays")))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            side.Recordings.push_back(text.str());
        }
        std::ifstream ini(home.File("config/talvara.ini"));
        std::stringstream settings;
        settings << ini.rdbuf();
        side.Settings = settings.str();
        side.DesyncFile = fs::exists(home.File("state/talvara")) && !fs::is_empty(home.File("state/talvara"));
        return side;
    };
    auto host = std::async(std::launch::async, play, std::cref(hostHome), hostArgs, hostScript, true,
                           std::vector<std::string>{});
    usleep(200 * 1000);
    Side join = play(joinHome, joinArgs, joinScript, traceJoin, joinLauncher);
    return {host.get(), join};
}

std::vector<Json> NetEvents(const GameRun& run, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& event : run.Events("net"))
        if (event.Str("kind") == kind) found.push_back(event);
    return found;
}

}  // namespace

// Three fights in one session over a lossy, jittery link: each ends by a forfeit, and both sides
// end each at the same confirmed pass with the same checksum and the same recording, which plays
// back offline to that checksum. The one who joins runs without a trace.
TEST(OnlinePlay, ThreeFightsInOneSessionAgreeOverAFaultyLink) {
    const int port = FreePort(0);
    Relay relay(port, {"--delay", "30", "--jitter", "30", "--loss", "3", "--duplicate", "3", "--reorder", "3",
                       "--seed", "5"});
    // The host forfeits the first fight, the one who joins the second, the host the third; in
    // between both choose on the selection. Both leave once the third fight is over.
    const std::string hostScript =
        "pass:80 down D\n+500 up D\n+400 tap ESC\n+50 tap ENTER\n"
        "open:Start1\n+1500 tap ENTER\n"
        "open:Start1\n+1500 tap RIGHT\n+200 tap ENTER\n"
        "pass:150 tap COMMA\n+1000 tap ESC\n+50 tap ENTER\n"
        "open:Start1\n+1000 end\n";
    const std::string joinScript =
        "pass:90 down LEFT\n+600 up LEFT\n"
        "open:Start1\n+1600 tap ENTER\n"
        "pass:60 tap PERIOD\n+1000 tap ESC\n+50 tap ENTER\n"
        "open:Start1\n+1600 tap ENTER\n"
        "open:Start1\n+1000 end\n";
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck},
                                   hostScript, {"--join", "127.0.0.1:" + std::to_string(relay.Port()), "--until", UntilStuck},
                                   joinScript, false);
    ASSERT_EQ(host.Run.ExitCode, 0) << host.Run.Stderr;
    ASSERT_EQ(join.Run.ExitCode, 0) << join.Run.Stderr;
    const std::vector<Json> ends = NetEvents(host.Run, "end");
    ASSERT_EQ(ends.size(), 3u) << host.Run.Stderr << join.Run.Stderr;
    ASSERT_EQ(host.Recordings.size(), 3u);
    ASSERT_EQ(join.Recordings.size(), 3u);
    for (size_t fight = 0; fight < 3; ++fight) {
        EXPECT_EQ(host.Recordings[fight], join.Recordings[fight]) << "fight " << fight + 1;
        const std::string end = "fightend stop " + std::to_string(ends[fight].Int("pass")) + " " +
                                ends[fight].Str("checksum");
        EXPECT_NE(host.Recordings[fight].find(end), std::string::npos) << end;
    }
    EXPECT_EQ(NetEvents(host.Run, "forfeit").size(), 3u);
    EXPECT_NE(host.Recordings[1].find("options --fight"), std::string::npos);

    // The host's second fight, replayed offline, reaches the session's checksum.
    TempDir replays;
    std::ofstream(replays.File("online.rec")) << host.Recordings[1];
    const GameRun replay = RunGame({"--replay", replays.File("online.rec")});
    EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
    ASSERT_FALSE(replay.Passes().empty());
    EXPECT_EQ(replay.Passes().back().Str("Checksum"), ends[1].Str("checksum"));
}

// One side put out of step: both find the mismatch within a second, write their states, and go
// back to the online screen.
TEST(OnlinePlay, ADesyncIsFoundOnBothSides) {
    const int port = FreePort(1);
    // Each side leaves once its fight screen has closed on the mismatch.
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--fault", "desync@120",
                                    "--until", UntilStuck},
                                   "close:Form1\n+300 end\n",
                                   {"--join", "127.0.0.1:" + std::to_string(port), "--until", UntilStuck},
                                   "close:Form1\n+300 end\n");
    for (const Side* side : {&host, &join}) {
        const std::vector<Json> desync = NetEvents(side->Run, "desync");
        ASSERT_EQ(desync.size(), 1u) << side->Run.Stderr;
        EXPECT_GE(desync[0].Int("pass"), 120);
        EXPECT_LE(desync[0].Int("pass"), 120 + 60);
        EXPECT_TRUE(side->DesyncFile);
        EXPECT_NE(side->Run.Stderr.find("out of step"), std::string::npos);
        EXPECT_NE(side->Run.Stderr.find(std::to_string(desync[0].Int("pass"))), std::string::npos);
        EXPECT_TRUE(NetEvents(side->Run, "end").empty());
    }
}

// Another build on the other side: both say so, in the trace and on stderr, and no fight starts.
TEST(OnlinePlay, AnotherVersionIsNamedOnBothSides) {
    const int port = FreePort(3);
    // Each side leaves once it has named the mismatch.
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--fault", "other-version",
                                    "--until", UntilStuck},
                                   "net:mismatch\n+300 end\n",
                                   {"--join", "127.0.0.1:" + std::to_string(port), "--until", UntilStuck},
                                   "net:mismatch\n+300 end\n");
    for (const Side* side : {&host, &join}) {
        EXPECT_EQ(side->Run.ExitCode, 0) << side->Run.Stderr;
        ASSERT_EQ(NetEvents(side->Run, "mismatch").size(), 1u) << side->Run.Stderr;
        EXPECT_NE(side->Run.Stderr.find("the other player runs a different version"), std::string::npos);
        EXPECT_TRUE(side->Run.Events("pass").empty());
    }
}

// The link goes dark in the middle of the fight: a warning after a second of silence, the
// session's end after five, each by the silence the side itself measured.
TEST(OnlinePlay, ABlackoutWarnsThenEndsTheSession) {
    const int port = FreePort(2);
    Relay relay(port, {"--blackout", "@200:8000"});
    // Each side leaves once its fight screen has closed on the silence.
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck},
                                   "close:Form1\n+300 end\n",
                                   {"--join", "127.0.0.1:" + std::to_string(relay.Port()), "--until", UntilStuck},
                                   "close:Form1\n+300 end\n");
    for (const Side* side : {&host, &join}) {
        const std::vector<Json> warnings = NetEvents(side->Run, "warning");
        ASSERT_FALSE(warnings.empty()) << side->Run.Stderr;
        std::optional<Json> silenced;
        for (const Json& gone : NetEvents(side->Run, "disconnect"))
            if (gone.Has("silentMs") && !silenced) silenced = gone;
        ASSERT_TRUE(silenced) << side->Run.Stderr;
        EXPECT_GT(warnings[0].Int("silentMs"), 1000);
        EXPECT_LT(warnings[0].Int("silentMs"), 5000);
        EXPECT_GT(silenced->Int("silentMs"), 5000);
        EXPECT_LT(warnings[0].Int("t"), silenced->Int("t"));
        EXPECT_TRUE(NetEvents(side->Run, "end").empty());
        // The passes both confirmed are kept, ended by the connection, and play back offline.
        ASSERT_EQ(side->Recordings.size(), 1u);
        EXPECT_NE(side->Recordings[0].find("\n2 fightend disconnect "), std::string::npos) << side->Recordings[0];
        TempDir replays;
        std::ofstream(replays.File("online.rec")) << side->Recordings[0];
        const GameRun replay = RunGame({"--replay", replays.File("online.rec")});
        EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
        EXPECT_FALSE(replay.Passes().empty());
    }
}

namespace {
// The relay's counts of one way, from its --stats file.
struct WayCounts {
    long Forwarded = 0, Dropped = 0;
    double Loss() const { return Forwarded + Dropped == 0 ? 0 : double(Dropped) / double(Forwarded + Dropped); }
};
WayCounts ReadCounts(const std::string& statsFile, const std::string& way) {
    std::ifstream in(statsFile);
    std::string line;
    WayCounts counts;
    while (std::getline(in, line))
        if (line.starts_with(way + " "))
            std::sscanf(line.c_str() + way.size(), " forwarded=%ld dropped=%ld", &counts.Forwarded, &counts.Dropped);
    return counts;
}
}  // namespace

// PING and LOSS in the fight are the link's own: through the relay at a fixed delay each way, the
// ping is twice the delay and the loss each side counts is the share the relay dropped towards it,
// none where it dropped none.
// Each figure is the least round trip of the last three seconds, and a busy machine only ever adds
// to a sample (a relay or a game that runs late), so the least figure of the fight is held within
// 5 ms above, and every figure within 1 ms below: nothing arrives before the relay lets it go.
TEST(OnlinePlay, TheFiguresAreTheRelaysOwn) {
    const struct {
        int DelayMs, LossPct;
    } links[] = {{0, 0}, {150, 10}};
    int offset = 4;
    for (const auto& link : links) {
        SCOPED_TRACE("delay " + std::to_string(link.DelayMs) + ", loss " + std::to_string(link.LossPct));
        TempDir relayDir;
        const int port = FreePort(offset++);
        std::pair<Side, Side> sides;
        {
            Relay relay(port, {"--delay", std::to_string(link.DelayMs), "--loss", std::to_string(link.LossPct),
                               "--seed", "3", "--stats", relayDir.File("stats.txt")});
            sides = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck},
                               "pass:900 end\n",
                               {"--join", "127.0.0.1:" + std::to_string(relay.Port()), "--until", UntilStuck},
                               "pass:900 end\n");
        }
        const auto& [host, join] = sides;
        const std::pair<const Side*, std::string> ways[] = {{&host, "to-host"}, {&join, "to-client"}};
        for (const auto& [side, way] : ways) {
            SCOPED_TRACE(way);
            const std::vector<Json> figures = NetEvents(side->Run, "figures");
            ASSERT_GE(figures.size(), 10u) << side->Run.Stderr;
            int least = INT32_MAX, leastBeforeFight = INT32_MAX;
            for (const Json& line : figures) {
                // 0 is no figure yet, until the first report of the fight has come back.
                for (const char* ping : {"pingMs", "linkPingMs"}) {
                    if (line.Int(ping) > 0 || link.DelayMs == 0) {
                        EXPECT_GE(line.Int(ping), 2 * link.DelayMs - 1) << ping << " at pass " << line.Int("pass");
                    }
                }
                // Nothing lost on the way is nothing lost: no datagram goes missing on either machine.
                if (link.LossPct == 0) {
                    EXPECT_EQ(line.Int("lossPerMille"), 0) << line.Int("pass");
                }
                if (line.Int("pingMs") > 0 || link.DelayMs == 0) least = std::min<int>(least, line.Int("pingMs"));
                leastBeforeFight = std::min<int>(leastBeforeFight, line.Int("linkPingMs"));
            }
            if (link.DelayMs > 0) {
                EXPECT_GT(figures.back().Int("pingMs"), 0);
            }
            EXPECT_LE(least, 2 * link.DelayMs + 5);
            EXPECT_LE(leastBeforeFight, 2 * link.DelayMs + 5);
            const WayCounts counts = ReadCounts(relayDir.File("stats.txt"), way);
            EXPECT_NEAR(figures.back().Int("lossPerMille") / 1000.0, counts.Loss(), 0.01)
                << counts.Dropped << " of " << counts.Forwarded + counts.Dropped;
            std::printf("%s: ping %lld ms (least %d), before the fight %lld ms, loss %.1f%% (relay %.1f%%), delay %lld\n",
                        way.c_str(), (long long)figures.back().Int("pingMs"), least,
                        (long long)figures.back().Int("linkPingMs"), figures.back().Int("lossPerMille") / 10.0,
                        counts.Loss() * 100, (long long)figures.back().Int("delay"));
        }
    }
}

// The whole way through the menus: MODE's second row, ONLINE, PLAY, HOST on one side and JOIN with
// a typed address on the other, each choosing their own fighter, a fight, and the address kept.
TEST(OnlinePlay, ThroughTheMenusToAFightAndBack) {
    const std::string toOnline =
        "300 tap ENTER\n600 tap DOWN\n700 tap LEFT\n800 tap ENTER\n"
        "1000 tap DOWN\n1100 tap DOWN\n1200 tap DOWN\n1400 tap ENTER\n"
        "open:Online1\n";
    // Both leave when the selection comes back after the fight.
    const std::string hostScript = toOnline + "+400 tap ENTER\nopen:Start1\n+300 tap D\n+200 tap ENTER\n"
                                              "open:Start1\n+500 end\n";
    std::string joinScript = toOnline + "+400 tap RIGHT\n+100 tap ENTER\n";
    for (const char* key : {"49", "50", "55", "PERIOD", "48", "PERIOD", "48", "PERIOD", "49", "186", "55", "54",
                            "48", "48", "ENTER"})
        joinScript += std::string("+60 tap ") + key + "\n";
    joinScript += "open:Start1\n+300 tap LEFT\n+200 tap ENTER\npass:120 tap ESC\n+50 tap ENTER\nopen:Start1\n+500 end\n";
    auto [host, join] = PlayOnline({"--until", UntilStuck}, hostScript, {"--until", UntilStuck}, joinScript);
    for (const Side* side : {&host, &join}) {
        const std::vector<Json> ends = NetEvents(side->Run, "end");
        ASSERT_EQ(ends.size(), 1u) << side->Run.Stderr;
        ASSERT_EQ(side->Recordings.size(), 1u);
        EXPECT_NE(side->Recordings[0].find("options --fight p u --two-player"), std::string::npos)
            << side->Recordings[0].substr(0, 80);
    }
    EXPECT_EQ(host.Recordings[0], join.Recordings[0]);
    EXPECT_EQ(NetEvents(join.Run, "forfeit")[0].Int("player"), 2);
    EXPECT_NE(join.Settings.find("address = 127.0.0.1:7600"), std::string::npos) << join.Settings;
}

// A forfeit is asked first and announced on both sides: Esc and Esc again go on with the fight, Esc
// and Enter give it up. The selection that follows says who each side is, who gave up and whether
// each has won, and the host's tells when the other player has chosen.
TEST(OnlinePlay, AForfeitIsAskedFirstAndAnnouncedOnBothSides) {
    const int port = FreePort(6);
    const std::string hostScript =
        "pass:60 tap ESC\n+300 tap ESC\n"
        "pass:200 tap ESC\n+100 tap ENTER\n"
        "net:chosen\n+100 tap ENTER\n"
        "pass:30 end\n";
    // Whether the one who joins sees the selection before the host's fight comes depends on timing;
    // its choice is made on the selection after the fight.
    const std::string joinScript = "pass:30\nopen:Start1\n+500 tap ENTER\nclose:Form1\n+300 end\n";
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck},
                                   hostScript, {"--join", "127.0.0.1:" + std::to_string(port), "--until", UntilStuck},
                                   joinScript);
    ASSERT_EQ(host.Run.ExitCode, 0) << host.Run.Stderr;
    const std::vector<Json> forfeits = NetEvents(host.Run, "forfeit");
    ASSERT_EQ(forfeits.size(), 1u) << host.Run.Stderr;
    EXPECT_GE(forfeits[0].Int("pass"), 200) << "the first Esc only asked";
    const std::string help = "Enter: choose your fighter  Esc: leave the session";
    const struct {
        const Side* Who;
        std::string Player, News;
    } sides[] = {{&host, "you are player 1", "player 1 gave up: you lose"},
                 {&join, "you are player 2", "player 1 gave up: you win"}};
    for (const auto& side : sides) {
        std::vector<Json> selection = NetEvents(side.Who->Run, "selection");
        std::erase_if(selection, [](const Json& line) { return line.Str("news").empty(); });
        ASSERT_FALSE(selection.empty()) << "no selection with news: " << side.Who->Run.Stderr;
        EXPECT_EQ(selection[0].Str("message"), side.Player);
        EXPECT_EQ(selection[0].Str("news"), side.News);
        EXPECT_EQ(selection[0].Str("help"), help);
    }
    const std::vector<Json> chosen = NetEvents(host.Run, "chosen");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Str("message"), "you are player 1: the other player has chosen");
}

// SIGTERM in the middle of a fight leaves as Esc on the online screen does: the other side is told
// at once ("the other player left") instead of waiting out the silence, and the game ends cleanly.
TEST(OnlinePlay, SigtermSaysGoodbye) {
    const int port = FreePort(2);
    // Runs the game, and sends it SIGTERM once its fight has shaken hands.
    const std::vector<std::string> terminateInFight = {
        "sh", "-c",
        "\"$@\" & game=$!; until grep -q '\"kind\":\"connected\",\"pass\"' trace.jsonl 2>/dev/null; do "
        "sleep 0.05; done; kill -TERM $game; wait $game",
        "terminate-in-fight"};
    // The host leaves once its fight screen has closed on the news.
    auto [host, join] =
        PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck}, "close:Form1\n+300 end\n",
                   {"--join", "127.0.0.1:" + std::to_string(port), "--until", UntilStuck}, "", true, terminateInFight);
    EXPECT_EQ(join.Run.ExitCode, 0) << join.Run.Stderr;
    const std::vector<Json> gone = NetEvents(host.Run, "disconnect");
    ASSERT_FALSE(gone.empty()) << host.Run.Stderr;
    EXPECT_EQ(gone[0].Str("message"), "the other player left");
}

// A host that has waited longer than the silence rule's five seconds still takes its caller: the
// caller's silence counts from its own arrival, not from the start of the wait.
TEST(OnlinePlay, AHostThatWaitedLongTakesItsCaller) {
    const int port = FreePort(0);
    const std::vector<std::string> callLate = {"sh", "-c", "sleep 6; exec \"$@\"", "call-late"};
    // The host gives the fight up at once; each leaves once it is over.
    auto [host, join] = PlayOnline({"--host", std::to_string(port), "--fight", "n", "p", "--until", UntilStuck},
                                   "pass:60 tap ESC\n+50 tap ENTER\nopen:Start1\n+300 end\n",
                                   {"--join", "127.0.0.1:" + std::to_string(port), "--until", UntilStuck},
                                   "close:Form1\n+500 end\n", true, callLate);
    EXPECT_EQ(NetEvents(host.Run, "end").size(), 1u) << host.Run.Stderr << join.Run.Stderr;
    EXPECT_EQ(NetEvents(join.Run, "end").size(), 1u);
}
