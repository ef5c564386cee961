// Headless games meeting in a lobby: a Prosody of their own on loopback (scripts/lobby-server),
// started and removed by each test, and the games in real time finding each other there.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "support/game_run.h"
#include "support/lobby_scripts.h"

using namespace talvara::testing;
namespace fs = std::filesystem;

namespace {

// Scripts end these runs once their last step is done; this only ends a run that got stuck.
constexpr const char* UntilStuck = "120000";

// The lobby server of one test, stopped (with everything it started) when the test ends.
class LobbyServer {
public:
    LobbyServer() {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies takes its server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], 1);
            close(out[0]);
            execl("/bin/bash", "bash", TALVARA_LOBBY_SERVER, "--no-turn", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[1024] = "";
        char server[256] = "", room[256] = "", ca[512] = "";
        // Written once Prosody takes connections.
        const bool ready = fgets(line, sizeof line, lines) &&
                           std::sscanf(line, "lobby %255s room %255s ca %511s", server, room, ca) == 3;
        fclose(lines);
        if (!ready) throw std::runtime_error("the lobby server did not start: " + std::string(line));
        Server = server;
        CaFile = ca;
    }
    ~LobbyServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // The settings file of a player who visits this lobby.
    std::string Settings(const std::string& nick, bool trusted = true) const {
        return "[lobby]\nserver = " + Server + "\nnickname = " + nick + "\n" + (trusted ? "ca_file = " + CaFile + "\n" : "");
    }
    std::string Server, CaFile;

private:
    pid_t pid_ = -1;
};

// One game, with its own folders and settings file.
GameRun Play(const TempDir& home, const std::string& settings, const std::string& script,
             std::vector<std::string> launcher = {}) {
    fs::create_directories(home.File("config"));
    std::ofstream(home.File("config/talvara.ini")) << settings;
    RunSetup setup;
    setup.Launcher = std::move(launcher);
    setup.Environment = {"XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                         "TALVARA_CONFIG_DIR=" + home.File("config")};
    return RunGame({"--realtime", "--until", UntilStuck}, script, setup);
}

std::vector<Json> Events(const GameRun& run, const std::string& ev, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& event : run.Events(ev))
        if (event.Str("kind") == kind) found.push_back(event);
    return found;
}

// Both ended the one fight at the same pass with the same checksum.
void ExpectTheSameEnd(const GameRun& host, const GameRun& join) {
    const std::vector<Json> hostEnds = Events(host, "net", "end"), joinEnds = Events(join, "net", "end");
    ASSERT_EQ(hostEnds.size(), 1u) << host.Stderr;
    ASSERT_EQ(joinEnds.size(), 1u) << join.Stderr;
    EXPECT_EQ(hostEnds[0].Int("pass"), joinEnds[0].Int("pass"));
    EXPECT_EQ(hostEnds[0].Str("checksum"), joinEnds[0].Str("checksum"));
}

}  // namespace

// Ann challenges Bob, whom she finds in the lobby; Bob accepts; they play a fight through the
// online session and end it alike. The lobby shows each the other's status and ping first; the
// challenge and the acceptance carry the connection offer and answer, and the path found is traced.
TEST(LobbyPlay, AChallengeAcceptedBecomesAMatch) {
    LobbyServer lobby;
    TempDir annHome, bobHome;
    auto ann = std::async(std::launch::async, Play, std::cref(annHome), lobby.Settings("ann"),
                          ToLobby + "lobby:player\n+300 tap ENTER\n" + HostFight, std::vector<std::string>{});
    const GameRun bob = Play(bobHome, lobby.Settings("bob"), ToLobby + "lobby:challenged\n+300 tap ENTER\n" + JoinFight);
    const GameRun host = ann.get();
    ASSERT_EQ(host.ExitCode, 0) << host.Stderr;
    ASSERT_EQ(bob.ExitCode, 0) << bob.Stderr;
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameEnd(host, bob));

    const std::vector<Json> seen = Events(host, "lobby", "player");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].Str("nick"), "bob");
    EXPECT_EQ(seen[0].Str("status"), "idle");
    EXPECT_TRUE(seen[0].Has("serverMs"));
    ASSERT_EQ(Events(host, "lobby", "challenge").size(), 1u);
    EXPECT_EQ(Events(host, "lobby", "challenge")[0].Str("to"), "bob");
    ASSERT_EQ(Events(bob, "lobby", "challenged").size(), 1u);
    EXPECT_EQ(Events(bob, "lobby", "challenged")[0].Str("from"), "ann");
    ASSERT_EQ(Events(host, "lobby", "match").size(), 1u);
    ASSERT_EQ(Events(bob, "lobby", "match").size(), 1u);
    EXPECT_EQ(Events(host, "lobby", "match")[0].Str("role"), "host");
    EXPECT_EQ(Events(bob, "lobby", "match")[0].Str("role"), "join");
    // Bob saw Ann in a match while she played, and back after it.
    const std::vector<Json> annSeen = Events(bob, "lobby", "player");
    std::vector<std::string> statuses;
    for (const Json& event : annSeen) statuses.push_back(event.Str("status"));
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "in a match"), statuses.end());

    for (const GameRun* run : {&host, &bob}) {
        const std::vector<Json> paths = Events(*run, "net", "path");
        ASSERT_EQ(paths.size(), 1u) << run->Stderr;
        EXPECT_EQ(paths[0].Str("path"), "direct");
    }
    ASSERT_EQ(Events(host, "net", "offer").size(), 1u);
    EXPECT_EQ(Events(host, "net", "offer")[0].Str("via"), "lobby");
    ASSERT_EQ(Events(bob, "lobby", "answer").size(), 1u);
    EXPECT_EQ(Events(bob, "lobby", "answer")[0].Str("to"), "ann");
}

// A challenge declined: the challenger is told, hosts nothing any more, and no fight starts.
TEST(LobbyPlay, AChallengeDeclinedIsSaid) {
    LobbyServer lobby;
    TempDir annHome, bobHome;
    auto ann = std::async(std::launch::async, Play, std::cref(annHome), lobby.Settings("ann"),
                          ToLobby + "lobby:player\n+300 tap ENTER\nlobby:declined\n+300 end\n",
                          std::vector<std::string>{});
    const GameRun bob = Play(bobHome, lobby.Settings("bob"), ToLobby + "lobby:challenged\n+300 tap ESC\n+500 end\n");
    const GameRun host = ann.get();
    ASSERT_EQ(host.ExitCode, 0) << host.Stderr;
    const std::vector<Json> problems = Events(host, "lobby", "problem");
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back().Str("message"), "bob declined");
    EXPECT_TRUE(Events(host, "net", "connected").empty());
    EXPECT_TRUE(Events(bob, "net", "connected").empty());
}

// Ann makes a private match; Bob types its code on JOIN and they play. The code reaches Bob's
// script from Ann's trace, as a friend reads it off her screen.
TEST(LobbyPlay, APrivateMatchByCode) {
    LobbyServer lobby;
    TempDir annHome, bobHome;
    const std::string annTrace = annHome.File("trace.jsonl");
    auto ann = std::async(std::launch::async, Play, std::cref(annHome), lobby.Settings("ann"),
                          ToLobby + "lobby:joined\n+300 tap ENTER\n" + HostFight, ShareTrace(annTrace));
    const GameRun bob = Play(bobHome, lobby.Settings("bob"),
                             ToJoin + "# the code\n+100 tap ENTER\n" + JoinFight, TypeCodeFrom(annTrace));
    const GameRun host = ann.get();
    ASSERT_EQ(host.ExitCode, 0) << host.Stderr;
    ASSERT_EQ(bob.ExitCode, 0) << bob.Stderr;
    const std::vector<Json> codes = Events(host, "lobby", "code");
    ASSERT_EQ(codes.size(), 1u);
    const std::vector<Json> typed = Events(bob, "lobby", "private");
    ASSERT_EQ(typed.size(), 1u) << bob.Stderr;
    EXPECT_EQ(typed[0].Str("code"), codes[0].Str("code"));
    ExpectTheSameEnd(host, bob);
}

// A lobby that cannot be had says so on the lobby screen, naming the server, and the online
// screen's HOST and JOIN stay as they were. Each run ends on the lobby's own event.
TEST(LobbyPlay, ALobbyThatCannotBeReachedSaysSo) {
    LobbyServer lobby;
    // A port where a listener takes calls and never speaks, and one where nobody listens.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string silentServer = "localhost:" + std::to_string(ntohs(address.sin_port));
    const int closed = socket(AF_INET, SOCK_STREAM, 0);
    address.sin_port = 0;
    bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(closed, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string closedServer = "localhost:" + std::to_string(ntohs(address.sin_port));
    close(closed);

    struct Case {
        std::string Server, Settings, Kind, Message;
    };
    const Case cases[] = {
        {closedServer, "[lobby]\nserver = " + closedServer + "\n", "unreachable", "cannot reach the lobby at " + closedServer},
        {silentServer, "[lobby]\nserver = " + silentServer + "\n", "unreachable",
         "the lobby at " + silentServer + " does not answer"},
        {lobby.Server, lobby.Settings("ann", false), "unreachable",
         "cannot reach the lobby at " + lobby.Server + ": its certificate is not trusted"},
        {"", "", "problem", "no lobby server is set: [lobby] server in the settings file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Settings);
        TempDir home;
        const GameRun run = Play(home, c.Settings, ToLobby + "lobby:" + c.Kind + "\n+300 tap ESC\nclose:Lobby1\n+300 end\n");
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        const std::vector<Json> said = Events(run, "lobby", c.Kind);
        ASSERT_EQ(said.size(), 1u) << run.Stderr;
        EXPECT_EQ(said[0].Str("message").substr(0, c.Message.size()), c.Message);
        if (c.Server.empty()) continue;
        EXPECT_EQ(said[0].Str("server"), c.Server);
        EXPECT_NE(run.Stderr.find(c.Message), std::string::npos) << run.Stderr;
    }
    close(silent);
}

// Ann challenges Bob and they play; Cal comes to the lobby once their match is on, chooses WATCH,
// and watches the fight through Ann, its host, to the checksum both players end on.
TEST(LobbyPlay, WatchJoinsAMatchInProgress) {
    LobbyServer lobby;
    TempDir annHome, bobHome, calHome;
    const std::string annTrace = annHome.File("trace.jsonl");
    const std::vector<std::string> shareTrace = {"sh", "-c", "ln -s \"$PWD/trace.jsonl\" '" + annTrace + "'; exec \"$@\"",
                                                 "share-trace"};
    auto ann = std::async(std::launch::async, Play, std::cref(annHome), lobby.Settings("ann"),
                          ToLobby + "lobby:player\n+300 tap ENTER\nopen:Start1\n+300 tap ENTER\n"
                                    "lobby:watch-offered\n+1500 tap ESC\n+50 tap ENTER\nnet:spectator-left\n+200 end\n",
                          shareTrace);
    auto cal = std::async(std::launch::async, Play, std::cref(calHome), lobby.Settings("cal"),
                          ToLobby + "lobby:joined\n+500 tap DOWN\n+100 tap DOWN\n+100 tap DOWN\n+100 tap ENTER\n"
                                    "close:Form1\n+200 end\n",
                          AfterTheMatchBegins(annTrace));  // Cal comes once Ann's match has begun
    const GameRun bob = Play(bobHome, lobby.Settings("bob"),
                             ToLobby + "lobby:challenged\n+300 tap ENTER\nopen:Start1\n+300 tap ENTER\n"
                                       "net:disconnect\n+200 end\n");
    const GameRun host = ann.get();
    const GameRun spectator = cal.get();
    ASSERT_EQ(host.ExitCode, 0) << host.Stderr;
    ASSERT_EQ(spectator.ExitCode, 0) << spectator.Stderr;
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameEnd(host, bob));
    ASSERT_EQ(Events(spectator, "lobby", "watch").size(), 1u) << spectator.Stderr;
    EXPECT_EQ(Events(spectator, "lobby", "watch")[0].Int("asked"), 2);
    ASSERT_EQ(Events(spectator, "lobby", "match").size(), 1u);
    EXPECT_EQ(Events(spectator, "lobby", "match")[0].Str("role"), "watch");
    EXPECT_EQ(Events(spectator, "lobby", "match")[0].Str("nick"), "ann");
    const std::vector<Json> watched = Events(spectator, "watch", "end");
    ASSERT_EQ(watched.size(), 1u) << spectator.Stderr;
    EXPECT_EQ(watched[0].Str("checksum"), Events(host, "net", "end")[0].Str("checksum"));
}
