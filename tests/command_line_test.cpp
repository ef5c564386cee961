/*
 * Tests the command-line parser in two ways. In process, it calls ParseCommandLine on argument
 * lists and checks either the CommandLine fields it fills or the exact text of the
 * platform::UsageError it throws. Out of process, it runs the built programs and checks their exit
 * codes and output. RunProgram captures only standard output through popen, while RunGame from the
 * test support captures standard error. The two table suites, BadCommandLine and ProgramEnd, take
 * one parameter struct per row, so adding a case means adding a row.
 */
#include "command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/script.h"
#include "support/game_run.h"

namespace talvara {
namespace {

using testing::RunGame;
using testing::TempDir;

// One rejected argument list and the whole text its UsageError must carry; any change to the
// parser's wording breaks the matching row.
struct Refused {
    std::vector<std::string> Args;
    std::string Message;
};

class BadCommandLine : public ::testing::TestWithParam<Refused> {};

TEST_P(BadCommandLine, IsRefusedNamingTheMistake) {
    // If ParseCommandLine returns, FAIL records "accepted". An exception other than UsageError is
    // not caught here, so gtest reports it as uncaught instead of as a wrong message.
    try {
        ParseCommandLine(GetParam().Args);
        FAIL() << "accepted";
    } catch (const platform::UsageError& error) {
        // what() is a C string and Message a std::string, so EXPECT_EQ compares their contents,
        // not pointers.
        EXPECT_EQ(error.what(), GetParam().Message);
    }
}

// The rows cover options that need --headless, options that exclude each other, ports at both ends
// of 1 to 65535 (0, -1, 70000, nothing after the colon), numeric ranges, and unknown words,
// options and fighter codes.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        Refused{{"--fault", "bogus"},
                "--fault: unknown fault \"bogus\" (display-mode sound-device display title staff "
                "other-version desync@PASS)"},
        Refused{{"--until", "100"}, "--until works only with --headless"},
        Refused{{"--fight", "n", "p", "--fps", "30"}, "--fps works only with --headless"},
        Refused{{"--shot", "10:a.png", "--joystick"}, "--shot works only with --headless"},
        Refused{{"--joystick"}, "--joystick works only with --headless"},
        Refused{{"--fight", "n"}, "--fight needs two fighter codes"},
        Refused{{"--fight", "n", "--two-player"}, "--fight needs two fighter codes"},
        Refused{{"--fight", "n", "x"}, "--fight: unknown fighter code \"x\" (n p s u m r g i t)"},
        Refused{{"--headless", "--record", "a", "--replay", "b"}, "--record and --replay do not go together"},
        Refused{{"--realtime"}, "--realtime works only with --headless"},
        Refused{{"--host", "--join", "localhost"}, "--host and --join do not go together"},
        Refused{{"--join", "localhost", "--fight", "n", "p"},
                "--fight goes with --host: the host chooses the fighters"},
        Refused{{"--host", "70000"}, "--host: the port must be 1 to 65535, got \"70000\""},
        Refused{{"--host", "0"}, "--host: the port must be 1 to 65535, got \"0\""},
        Refused{{"--host", "-1"}, "--host: the port must be 1 to 65535, got \"-1\""},
        Refused{{"--join", "127.0.0.1:"}, "--join: the port must be 1 to 65535, got nothing"},
        Refused{{"--seed", "-3"}, "--seed: -3 is out of range (0 to 4294967295)"},
        Refused{{"--headless", "--fps", "2000"}, "--fps: 2000 is out of range (1 to 1000)"},
        Refused{{"--seed"}, "--seed needs a value"},
        Refused{{"fight"}, "unexpected word \"fight\" (options begin with --)"},
        Refused{{"--bogus"}, "unknown option --bogus"},
        Refused{{"--join", "localhost:x"}, "--join: the port must be 1 to 65535, got \"x\""},
        Refused{{"--join", ":7600"}, "--join needs an address, got :7600"},
        Refused{{"--host", "--input-delay", "9"}, "--input-delay: 9 is out of range (0 to 8)"},
        Refused{{"--input-delay", "2"}, "--input-delay needs --host or --join"},
        Refused{{"--fault", "desync@x"}, "--fault: not a number: \"x\""},
        Refused{{"--watch", ":7600"}, "--watch needs an address, got :7600"},
        Refused{{"--watch", "h:0"}, "--watch: the port must be 1 to 65535, got \"0\""},
        Refused{{"--watch", "h", "--host"}, "--watch goes with neither --host nor --join: a spectator does not play"},
        Refused{{"--watch", "h", "--fight", "n", "p"}, "--fight goes with --host: the host chooses the fighters"},
        Refused{{"--watch", "h", "--record", "r.rec"},
                "an online session goes with none of --two-player, --training, --synctest, --record and "
                "--replay"},
        Refused{{"--host", "--fight", "n", "p", "--two-player"},
                "an online session goes with none of --two-player, --training, --synctest, --record and "
                "--replay"}));

TEST(CommandLine, OnlineSessions) {
    // --host with no number keeps port 7600, and "desync@120" in --fault fills DesyncAt.
    const CommandLine host = ParseCommandLine({"--host", "--fight", "n", "p", "--fault", "desync@120"});
    EXPECT_TRUE(host.Host);
    EXPECT_EQ(host.Port, 7600);
    EXPECT_EQ(host.DesyncAt, 120);
    EXPECT_EQ(ParseCommandLine({"--host", "7700"}).Port, 7700);
    // An address with ":7601" is split at the colon into JoinAddress and Port; without one, as in
    // the next check, the port stays 7600.
    const CommandLine join = ParseCommandLine({"--join", "192.168.1.20:7601", "--input-delay", "0"});
    EXPECT_EQ(join.JoinAddress, "192.168.1.20");
    EXPECT_EQ(join.Port, 7601);
    EXPECT_EQ(join.InputDelay, 0);
    EXPECT_EQ(ParseCommandLine({"--join", "localhost"}).Port, 7600);
    const CommandLine watch = ParseCommandLine({"--watch", "10.0.0.2:7605"});
    EXPECT_EQ(watch.WatchAddress, "10.0.0.2");
    EXPECT_EQ(watch.Port, 7605);
    EXPECT_TRUE(watch.Online());
    // Across routers: the offer and the answer in two files.
    const CommandLine offered = ParseCommandLine({"--host-offer", "o.txt", "a.txt", "--fight", "n", "p"});
    EXPECT_TRUE(offered.Host);
    EXPECT_EQ(offered.OfferFile, "o.txt");
    EXPECT_EQ(offered.AnswerFile, "a.txt");
    const CommandLine answering = ParseCommandLine({"--join-offer", "o.txt", "a.txt"});
    EXPECT_TRUE(answering.OfferJoin && answering.Online() && !answering.Host);
    // Each list breaks one rule: --host-offer with a single file, or --join-offer with --fight,
    // --host or --record. The first and last words are streamed so a failure names its row.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--host-offer", "o.txt"}, {"--join-offer", "o.txt", "a.txt", "--fight", "n", "p"},
          {"--join-offer", "o.txt", "a.txt", "--host"}, {"--join-offer", "o", "a", "--record", "r.rec"}})
        EXPECT_THROW(ParseCommandLine(bad), platform::UsageError) << bad[0] << " " << bad.back();
}

TEST(CommandLine, AcceptsUpperCaseFighterCodesAndEveryFaultAndHeadlessOption) {
    const CommandLine cl =
        ParseCommandLine({"--fight", "N", "P", "--fault", "display-mode", "--fault", "sound-device",
                          "--fault", "display", "--fault", "title", "--fault", "staff"});
    // Codes given as "N" and "P" are stored in lower case.
    EXPECT_EQ(cl.FightPlayer1, "n");
    EXPECT_EQ(cl.FightPlayer2, "p");
    // One entry per --fault given, so five here.
    EXPECT_EQ(cl.Faults.size(), 5u);
    // ReplayOptions renders only the fight choice, with a leading space; the faults do not appear
    // in it.
    EXPECT_EQ(cl.ReplayOptions(), " --fight n p");
    // The headless-only options are accepted with --headless given last, so the order of the
    // arguments does not matter.
    EXPECT_NO_THROW(
        ParseCommandLine({"--until", "100", "--fps", "30", "--joystick", "--shot", "5:a.png", "--headless"}));
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
    // --help is set even though --bogus follows it, so an unknown option does not throw once help
    // is asked for.
    EXPECT_TRUE(ParseCommandLine({"--fight", "n", "p", "--help", "--bogus"}).Help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).Help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
}

struct ProgramOutput {
    // Stays -1 when popen fails or the child does not exit normally.
    int ExitCode = -1;
    std::string Stdout;
};

ProgramOutput RunProgram(const std::string& command) {
    ProgramOutput out;
    // Standard error goes to /dev/null, so Stdout holds only what the program writes to standard
    // output.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    // Reads in 256-byte chunks until fread returns 0 at end of file or on an error.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.Stdout.append(buffer, got);
    const int status = pclose(pipe);
    // pclose returns a wait status. A program killed by a signal fails WIFEXITED and is reported
    // as -1, which matches none of the expected codes.
    out.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Help and version print to standard output and succeed, for the game and both companion programs.
TEST(CommandLine, EveryProgramPrintsHelpAndVersion) {
    for (const std::string program : {"talvara", "Title.exe", "Staff.exe"}) {
        // TALVARA_PROGRAM_DIR is a macro that the test build must define.
        const std::string path = std::string(TALVARA_PROGRAM_DIR) + "/" + program;
        for (const std::string option : {"--help", "-h"}) {
            const ProgramOutput help = RunProgram(path + " " + option);
            EXPECT_EQ(help.ExitCode, 0) << program << " " << option;
            // rfind with start position 0 finds only a match at the very beginning, so this checks
            // that the output starts with "usage: " and the program's name.
            EXPECT_EQ(help.Stdout.rfind("usage: " + program, 0), 0u)
                << program << " " << option << ": " << help.Stdout;
        }
        const ProgramOutput version = RunProgram(path + " --version");
        EXPECT_EQ(version.ExitCode, 0) << program;
        EXPECT_EQ(version.Stdout, program + " " + Version + "\n");
        const ProgramOutput wrong = RunProgram(path + " --bogus");
        // An unknown option exits with 2 and writes nothing to standard output.
        EXPECT_EQ(wrong.ExitCode, 2) << program;
        EXPECT_EQ(wrong.Stdout, "") << program;
    }
}

struct Outcome {
    std::vector<std::string> Args;
    int ExitCode;
    std::string Stderr;  // the whole of standard error
};

class ProgramEnd : public ::testing::TestWithParam<Outcome> {};

// What the player reads and the shell sees: the problem and a pointer to --help, never the usage.
TEST_P(ProgramEnd, SaysWhatWentWrongAndExitsWithItsCode) {
    // Headless and Trace are switched off so each row's own arguments decide the run; the last row
    // passes --headless itself.
    testing::RunSetup setup;
    setup.Headless = false;
    setup.Trace = false;
    const auto run = RunGame(GetParam().Args, "", setup);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_EQ(run.Stderr, GetParam().Stderr);
}

// Usage mistakes exit with 2 and print the problem plus the pointer to --help. A failure while
// running, such as an address that cannot be found, exits with 1 and has no pointer. A clean
// headless run exits with 0 and writes nothing to standard error.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramEnd,
    ::testing::Values(
        Outcome{
            {"--host", "0"},
            2,
            "talvara: --host: the port must be 1 to 65535, got \"0\"\ntalvara --help shows the options\n"},
        Outcome{
            {"--host", "-1"},
            2,
            "talvara: --host: the port must be 1 to 65535, got \"-1\"\ntalvara --help shows the options\n"},
        Outcome{
            {"--join", "127.0.0.1:"},
            2,
            "talvara: --join: the port must be 1 to 65535, got nothing\ntalvara --help shows the options\n"},
        Outcome{{"--bogus"}, 2, "talvara: unknown option --bogus\ntalvara --help shows the options\n"},
        // A label longer than 63 characters is refused by the resolver itself: nothing is sent.
        Outcome{{"--headless", "--join", std::string(64, 'x')},
                1,
                "talvara: online: cannot find the address " + std::string(64, 'x') + "\n"},
        Outcome{{"--headless", "--until", "10"}, 0, ""}));

// The replay check must come before the record is read, so the message names the real mistake.
TEST(CommandLine, RecordWithReplayIsRefusedBeforeTheRecordIsRead) {
    TempDir dir;
    // missing.rec is never created, so a failure to read it would print a different message than
    // the one checked below.
    const auto run = RunGame({"--record", dir.File("a.rec"), "--replay", dir.File("missing.rec")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find("--record and --replay do not go together"), std::string::npos) << run.Stderr;
}

}  // namespace
}  // namespace talvara
