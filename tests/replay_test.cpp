/*
 * Records headless fights with `--record`, replays each record with `--replay`, and checks that
 * the replay matches the recorded run: pass count, final state, sampled checksums, sound events
 * and opened screens. Record lines are read back as words to check their layout. Broken, cut,
 * foreign or diverging records must end the replay with exit code 2 and a message naming the file
 * and the problem. TempDir holds each record, and one bad file is rewritten for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/game_run.h"

using talvara::testing::RunGame;
using talvara::testing::TempDir;

namespace {
// Every field of two pass records but the clock, compared one by one.
void ExpectSameState(const talvara::testing::Json& replayed, const talvara::testing::Json& recorded) {
    // Walks the recorded fields, so a field missing from the replay fails, while extra fields in
    // the replay go unchecked; Number, Boolean and Text are all compared, so whichever kind a
    // field holds must match.
    for (const auto& [name, value] : recorded.Fields) {
        if (name == "t") continue;
        // ASSERT returns from this helper on a missing field, so `replayed[name]` is never read
        // for it.
        ASSERT_TRUE(replayed.Has(name)) << name;
        const auto& other = replayed[name];
        EXPECT_EQ(other.Number, value.Number) << name;
        EXPECT_EQ(other.Boolean, value.Boolean) << name;
        EXPECT_EQ(other.Text, value.Text) << name;
    }
}
}  // namespace

TEST(Replay, ARecordedFightReplaysToTheSameFinalState) {
    TempDir dir;
    const std::string record = dir.File("fight.rec");
    // One-player fight against the computer, with keys from a script and the random draws of the
    // computer opponent, ended by the clock passing 20 s.
    auto recorded =
        RunGame({"--fight", "u", "t", "--seed", "7", "--until", "20000", "--record", record},
                "300 down D\n1500 up D\n1600 down COMMA\n2600 up COMMA\n3000 tap W\n"
                "4000 down PERIOD\n4500 up PERIOD\n6000 tap P\n7000 tap P\n9000 down A\n12000 up A\n");
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Stderr;
    // More than 300 passes shows the fight really ran before any state is compared.
    ASSERT_GT(recorded.Passes().size(), 300u);

    // The replay takes no script and no --until: the record drives it and ends it.
    auto replayed = RunGame({"--replay", record});
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    // An equal count shows the record ended the replay on the same pass that `--until` ended the
    // recording.
    ASSERT_EQ(replayed.Passes().size(), recorded.Passes().size());
    ExpectSameState(replayed.Passes().back(), recorded.Passes().back());
    EXPECT_EQ(replayed.Events("sound").size(), recorded.Events("sound").size());
}

TEST(Replay, ABrokenRecordIsABadCommandLine) {
    TempDir dir;
    std::ofstream(dir.File("bad.rec")) << "talvara-record 2\noptions --fight n m\n12 jump\n";
    auto run = RunGame({"--replay", dir.File("bad.rec")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find("bad.rec:3"), std::string::npos) << run.Stderr;
}

namespace {
std::vector<std::string> ScreensOpened(const talvara::testing::GameRun& run) {
    std::vector<std::string> screens;
    for (const auto& open : run.Events("open")) screens.push_back(open.Str("screen"));
    return screens;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// A one-player run: the idle player is knocked out and the round-end timer closes the fight, the
// continue is taken, and the second fight is left with Esc for the game over screen.
TEST(Replay, FightsEndedByTheRoundEndAndByEscReplayPassForPass) {
    TempDir dir;
    const std::string record = dir.File("ladder.rec");
    std::string script;
    // Fourteen Enter taps, one each second from 1000 to 14000 ms.
    for (int t = 1000; t < 15000; t += 1000) script += std::to_string(t) + " tap ENTER\n";
    script += "20000 down ESC\n20040 up ESC\n22000 tap A\n";
    auto recorded = RunGame({"--fight", "n", "r", "--seed", "3", "--until", "33000", "--record", record}, script);
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Stderr;
    const auto screens = ScreensOpened(recorded);
    // Two `Form1` screens mean two fights were played, and the run must finish on `GameOver1`.
    ASSERT_EQ(std::count(screens.begin(), screens.end(), "Form1"), 2);
    ASSERT_EQ(screens.back(), "GameOver1");

    // One line of two bytes per pass; each fight's start and end.
    int passLines = 0, fights = 0;
    std::vector<std::string> ends;
    for (const std::string& line : Lines(record)) {
        std::istringstream words(line);
        std::string pump, kind, first;
        // Each record line is read as three words; for a pass, `first` is the pass's data.
        words >> pump >> kind >> first;
        passLines += kind == "pass";
        fights += kind == "fight";
        if (kind == "pass") {
            // Two bytes per pass are written as four characters.
            EXPECT_EQ(first.size(), 4u) << line;
        }
        if (kind == "fightend") ends.push_back(first);
    }
    EXPECT_EQ(passLines, static_cast<int>(recorded.Passes().size()));
    EXPECT_EQ(fights, 2);
    // The first fight ends by knockout (`out`), the second by Esc (`escape`).
    EXPECT_EQ(ends, (std::vector<std::string>{"out", "escape"}));

    auto replayed = RunGame({"--replay", record});
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    EXPECT_EQ(ScreensOpened(replayed), screens);
    ASSERT_EQ(replayed.Passes().size(), recorded.Passes().size());
    // Checksums are sampled at passes 0, 97, 194 and so on.
    for (size_t i = 0; i < recorded.Passes().size(); i += 97)
        EXPECT_EQ(replayed.Passes()[i].Str("Checksum"), recorded.Passes()[i].Str("Checksum")) << i;
    ExpectSameState(replayed.Passes().back(), recorded.Passes().back());
}

TEST(Replay, ADamagedTruncatedOrForeignRecordEndsWithCode2NamingTheProblem) {
    TempDir dir;
    const std::string good = dir.File("good.rec");
    // A short real record serves as the base that each case damages.
    ASSERT_EQ(RunGame({"--fight", "m", "s", "--until", "1000", "--record", good}).ExitCode, 0);
    std::vector<std::string> lines = Lines(good);
    // The index of the first pass line; the ASSERT below fails if none was found.
    const size_t firstPass =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" pass ") != l.npos; }) -
        lines.begin();
    ASSERT_LT(firstPass, lines.size());
    // Copies the record's lines with only the one at `index` replaced.
    auto with = [&](size_t index, const std::string& line) {
        std::vector<std::string> changed = lines;
        changed[index] = line;
        return changed;
    };
    auto join = [](const std::vector<std::string>& ls) {
        std::string text;
        for (const std::string& l : ls) text += l + "\n";
        return text;
    };
    struct Case {
        const char* Name;
        std::string Content;
        const char* Problem;
    };
    const std::string all = join(lines);
    // "cut in a pass" keeps 8 characters from the start of " pass ": its 6 plus the first 2 of the
    // 4 pass characters. "cut after a pass" keeps lines up to firstPass + 2. "another pass" swaps
    // the last four characters of a later pass for "2000", so the input differs from what was
    // recorded. "another fight" changes the fighters in the line before the first pass.
    const Case cases[] = {
        {"empty", "", "not a Talvara record"},
        {"foreign", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a Talvara record"},
        {"an older version", "talvara-record 1\noptions\n0 end 0\n", "not a Talvara record"},
        {"cut in a pass", all.substr(0, all.find(" pass ") + 8), "bad record line"},
        {"cut after a pass", join({lines.begin(), lines.begin() + firstPass + 3}), "truncated"},
        {"a pass that is no byte pair", join(with(firstPass, "3 pass 0g00")), "bad record line"},
        {"a line without end", "talvara-record 2\noptions\n" + std::string(5000, '7'), "longer than"},
        {"another pass", join(with(firstPass + 5, lines[firstPass + 5].substr(0, lines[firstPass + 5].size() - 4) +
                                                       "2000")),
         "no longer does what the record says"},
        {"another fight", join(with(firstPass - 1, std::string(lines[firstPass - 1]).replace(
                                                       lines[firstPass - 1].find(" m s "), 5, " m n "))),
         "no longer does what the record says"},
    };
    for (const Case& c : cases) {
        // Binary mode writes the bytes unchanged.
        std::ofstream(dir.File("bad.rec"), std::ios::binary) << c.Content;
        auto run = RunGame({"--replay", dir.File("bad.rec")});
        EXPECT_EQ(run.ExitCode, 2) << c.Name << ": " << run.Stderr;
        // Every case must name both the file and its own problem.
        EXPECT_NE(run.Stderr.find("bad.rec"), std::string::npos) << c.Name << ": " << run.Stderr;
        EXPECT_NE(run.Stderr.find(c.Problem), std::string::npos) << c.Name << ": " << run.Stderr;
    }
}
