#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "frontend/screen_pictures.h"
#include "platform/bmp_reader.h"
#include "support/game_run.h"
#include "training/recording_slots.h"
#include "training/training_rules.h"
#include "training/training_session.h"

using talvara::testing::GameRun;
using talvara::testing::Json;
using talvara::testing::RunGame;
using namespace std::string_literals;

namespace {
// The pass records whose clock lies in [from, to) ms.
std::vector<Json> PassesBetween(const GameRun& run, int64_t from, int64_t to) {
    std::vector<Json> passes;
    for (const Json& pass : run.Passes())
        if (pass.Int("t") >= from && pass.Int("t") < to) passes.push_back(pass);
    return passes;
}

GameRun Training(const std::string& script, int64_t untilMs) {
    return RunGame({"--fight", "n", "p", "--training", "--until", std::to_string(untilMs)}, script);
}

// A session that records: its slots go to a folder of its own.
GameRun RecordingTraining(const std::string& script, int64_t untilMs) {
    talvara::testing::TempDir dir;
    talvara::testing::RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + dir.Path()};
    return RunGame({"--fight", "n", "p", "--training", "--until", std::to_string(untilMs)}, script, setup);
}

// Fighters, bars, stage and clock: what a reset puts back.
const char* const SetUpFields[] = {
    "Player1X",      "Player1Y",      "Player1State", "Player1Tick",        "Player2X",
    "Player2Y",      "Player2State",  "Player2Tick",  "Player1ProjectileX", "Player2ProjectileX",
    "Player1Damage", "Player2Damage", "StageScroll",  "BackdropScroll",     "CloudScroll",
    "CloudTick",     "TimeTens",      "TimeOnes",     "KickHoldCount",
};
}  // namespace

// Each mode holds its own flags on the dummy's side and only there; the round never ends.
TEST(Training, EachDummyModeGivesItsFlags) {
    struct Case {
        std::string Commands;  // at the window's start
        const char* Player1Flags;
        const char* Player2Flags;
    };
    const Case cases[] = {
        {"train dummy stand", "", ""},
        {"train dummy crouch", "", "D"},
        {"train dummy jump", "", "U"},
        {"train dummy forward", "", "L"},
        {"train dummy back", "", "R"},
        {"train dummy player2", "", ""},  // nobody presses player 2's keys
        {"train reset swap|train dummy forward", "R", ""},
        {"train dummy back", "L", ""},
    };
    std::string script;
    int64_t at = 200;
    for (const Case& c : cases) {
        for (size_t start = 0; start <= c.Commands.size();) {
            const size_t bar = std::min(c.Commands.find('|', start), c.Commands.size());
            script += std::to_string(at) + " " + c.Commands.substr(start, bar - start) + "\n";
            start = bar + 1;
        }
        at += 1500;
    }
    const GameRun run = Training(script, at);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    at = 200;
    for (const Case& c : cases) {
        const std::vector<Json> window = PassesBetween(run, at + 100, at + 1400);
        ASSERT_FALSE(window.empty()) << c.Commands;
        int jumps = 0;
        for (size_t i = 0; i < window.size(); ++i) {
            const Json& pass = window[i];
            ASSERT_TRUE(pass.Has("Training")) << c.Commands;
            EXPECT_EQ(pass.Str("Player1Flags"), c.Player1Flags) << c.Commands << " pass " << pass.Int("n");
            EXPECT_EQ(pass.Str("Player2Flags"), c.Player2Flags) << c.Commands << " pass " << pass.Int("n");
            if (i > 0 && window[i - 1].Int("Player2State") != 1 && pass.Int("Player2State") == 1) ++jumps;
        }
        if (c.Commands == "train dummy jump") {
            EXPECT_GE(jumps, 2) << "the dummy jumps over and over";
        }
        at += 1500;
    }
    EXPECT_EQ(PassesBetween(run, 1800, 2500).front()["Training"].Str("Dummy"), "crouch");
    EXPECT_TRUE(run.Passes().back()["Training"].Bool("Swapped"));
    for (const Json& pass : run.Passes()) ASSERT_TRUE(pass.Bool("FightActive")) << pass.Int("n");
}

// The blocking dummy holds back exactly while player 1's projectile flies.
TEST(Training, TheBlockingDummyHoldsBackWhileAProjectileFlies) {
    const GameRun run = Training(
        "0 train dummy block\n300 down A\n300 down COMMA\n300 down PERIOD\n400 up COMMA\n"
        "400 up PERIOD\n400 up A\n",
        3000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    int flying = 0;
    for (const Json& pass : run.Passes()) {
        if (pass.Int("n") < 2) continue;
        const Json& before = run.Pass(pass.Int("n") - 1);  // the flags were chosen from the pass before
        EXPECT_EQ(pass.Str("Player2Flags"), before.Bool("Player1ProjectileInFlight") ? "R" : "")
            << "pass " << pass.Int("n");
        flying += before.Bool("Player1ProjectileInFlight");
    }
    EXPECT_GT(flying, 10);
}

// The clock stands at 61; a hit's damage stays for 59 passes without a hit and is back to 1 at the
// 60th; the meter marks the pass that hits as active, and the last hit names its damage.
TEST(Training, FrozenClockAndTheRefillAfterSixtyPassesWithoutAHit) {
    // From the left corner the dummy stands 60 px away: 18 passes of walking bring it within reach.
    const GameRun run =
        Training("100 train reset left\n200 down D\n500 up D\n600 down COMMA\n700 up COMMA\n", 5000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> passes = run.Passes();
    ASSERT_GT(passes.size(), 250u);
    for (const Json& pass : passes) {
        EXPECT_EQ(pass.Int("TimeTens") * 10 + pass.Int("TimeOnes"), 61) << pass.Int("n");
        EXPECT_TRUE(pass.Bool("FightActive"));
    }
    size_t hit = 0;
    while (hit < passes.size() && passes[hit].Int("Player2Damage") == 1) ++hit;
    ASSERT_LT(hit, passes.size()) << "the punch never landed";
    const Json& training = passes[hit]["Training"];
    EXPECT_EQ(training["Meter"].Str("Player1"), "active");
    EXPECT_EQ(training["LastHit"].Int("Defender"), 2);
    EXPECT_EQ(training["LastHit"].Int("Damage"), passes[hit].Int("Player2Damage") - 1);
    EXPECT_EQ(training["LastHit"].Int("ComboHits"), 1);
    for (size_t k = hit; k < hit + 60; ++k)
        EXPECT_EQ(passes[k].Int("Player2Damage"), passes[hit].Int("Player2Damage")) << "pass " << k + 1;
    EXPECT_EQ(passes[hit + 60].Int("Player2Damage"), 1);
}

// The advantage the meter shows is the difference of the passes where each fighter is free again.
TEST(Training, TheMeterAdvantageIsWhatThePassesShow) {
    const GameRun run =
        Training("100 train reset left\n200 down D\n500 up D\n600 down COMMA\n700 up COMMA\n", 3000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> passes = run.Passes();
    // The meter calls a pass idle exactly where the trace shows the fighter idle.
    for (const Json& pass : passes)
        for (const char* player : {"Player1", "Player2"})
            EXPECT_EQ(pass["Training"]["Meter"].Str(player) == "idle",
                      pass.Int(std::string(player) + "State") == 0)
                << player << " pass " << pass.Int("n");
    int free1 = 0, free2 = 0;
    bool busy = false;
    for (size_t k = 1; k < passes.size(); ++k) {
        const bool idle1 = passes[k].Int("Player1State") == 0, idle2 = passes[k].Int("Player2State") == 0;
        if (idle1 && passes[k - 1].Int("Player1State") != 0) free1 = int(passes[k].Int("n"));
        if (idle2 && passes[k - 1].Int("Player2State") != 0) free2 = int(passes[k].Int("n"));
        if (!busy && (!idle1 || !idle2)) {
            // Whoever is still idle as the exchange starts is free from its start.
            busy = true;
            if (idle1) free1 = int(passes[k].Int("n"));
            if (idle2) free2 = int(passes[k].Int("n"));
        }
        if (busy && idle1 && idle2) {
            const Json& meter = passes[k]["Training"]["Meter"];
            ASSERT_EQ(meter["Advantage"].Type, Json::Kind::Number) << "pass " << passes[k].Int("n");
            EXPECT_EQ(meter.Int("Advantage"), free2 - free1);
            return;
        }
    }
    FAIL() << "the exchange never ended";
}

// A reset gives the values the fight's set-up gives; the corners put both fighters against an edge.
TEST(Training, AResetGivesTheSetUpStartValues) {
    const GameRun run = Training(
        "100 down D\n100 down DOWN\n1500 up D\n1500 down COMMA\n1600 up COMMA\n2000 train reset centre\n"
        "2500 train reset left\n3000 train reset right\n",
        3500);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json& first = run.Pass(1);
    const Json afterCentre = PassesBetween(run, 2000, 3500).front();
    for (const char* field : SetUpFields) EXPECT_EQ(afterCentre.Int(field), first.Int(field)) << field;
    const Json left = PassesBetween(run, 2500, 3500).front();
    EXPECT_EQ(left.Int("Player1X"), 20);
    EXPECT_EQ(left.Int("Player2X"), 80);
    EXPECT_EQ(left.Int("StageScroll"), 0);
    const Json right = PassesBetween(run, 3000, 3500).front();
    EXPECT_EQ(right.Int("Player1X"), 430);
    EXPECT_EQ(right.Int("Player2X"), 490);
    EXPECT_EQ(right.Int("StageScroll"), 160);
}

// Neither the bars nor the most damage one pass can add reach the knock-out.
TEST(Training, NoKnockOut) {
    talvara::FightState fight;
    fight.Player1Damage = 300;
    fight.Player2Damage = 250;
    fight.OpponentLevel = 20;
    talvara::BeforeTrainingPass(fight);
    EXPECT_LE(fight.Player1Damage + 50 + 2 * 20, 261);
    EXPECT_LE(fight.Player2Damage + 50 + 2 * 20, 261);
}

TEST(Training, BadTrainLinesAndAFightWithoutTrainingAreRefused) {
    struct Case {
        std::vector<std::string> Args;
        const char* Script;
        const char* Message;
    };
    const Case cases[] = {
        {{"--fight", "n", "p", "--training"}, "0 train dummy dance\n", "script line 1: train dummy dance"},
        {{"--fight", "n", "p", "--training"}, "0 train dummy computer 99\n", "a level from 0 to 40"},
        {{"--fight", "n", "p", "--training"}, "0 train reset top\n", "centre, left, right or swap"},
        {{"--fight", "n", "p", "--training"}, "0 train delay 9\n", "a delay from 0 to 8 passes"},
        {{"--fight", "n", "p", "--training"}, "0 train record 5\n", "a slot from 1 to 4"},
        {{"--fight", "n", "p"}, "0 train dummy crouch\n", "needs --training"},
        {{"--training"}, "", "--training needs --fight"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(c.Args, c.Script);
        EXPECT_EQ(run.ExitCode, 2) << c.Script;
        EXPECT_NE(run.Stderr.find(c.Message), std::string::npos) << run.Stderr;
    }
    const GameRun plain = RunGame({"--fight", "n", "p", "--until", "500"});
    ASSERT_FALSE(plain.Passes().empty());
    for (const Json& pass : plain.Passes()) ASSERT_FALSE(pass.Has("Training"));
}

// Training plays by the keys the player set in the settings file, on the player's side and on the
// dummy's when the second player drives it; the default keys they replaced do nothing.
TEST(Training, RemappedKeysDriveThePlayerAndTheSecondPlayersDummy) {
    struct Case {
        const char* Commands;
        const char* Keys;
        const char* Player1Flags;
        const char* Player2Flags;
    };
    const Case cases[] = {
        {"", "74", "L", ""},                             // J: player 1's left
        {"", "LEFT", "", ""},                            // the default left, given away
        {"train dummy player2", "17", "", "P"},          // Control: player 2's punch
        {"train reset swap|train dummy player2", "17", "", "P"},
    };
    for (const Case& c : cases) {
        talvara::testing::TempDir config;
        std::ofstream(config.File("talvara.ini")) << "[player1]\nleft = J\n[player2]\npunch = Control\n";
        talvara::testing::RunSetup setup;
        setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
        std::string script;
        std::istringstream commands(c.Commands);
        for (std::string command; std::getline(commands, command, '|');) script += "100 " + command + "\n";
        script += "300 down "s + c.Keys + "\n";
        const GameRun run =
            RunGame({"--fight", "n", "p", "--training", "--until", "800"}, script, setup);
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        const std::vector<Json> held = PassesBetween(run, 400, 800);
        ASSERT_FALSE(held.empty()) << c.Commands << " " << c.Keys;
        const bool swapped = held.front()["Training"].Bool("Swapped");
        // Swapped, the player's fighter is on the right and the dummy on the left.
        EXPECT_EQ(held.front().Str(swapped ? "Player2Flags" : "Player1Flags"), c.Player1Flags)
            << c.Commands << " " << c.Keys;
        EXPECT_EQ(held.front().Str(swapped ? "Player1Flags" : "Player2Flags"), c.Player2Flags)
            << c.Commands << " " << c.Keys;
    }
}

// A training run replays from its record, resets included.
TEST(Training, ARecordedSessionReplays) {
    talvara::testing::TempDir dir;
    const std::string record = dir.File("training.rec");
    const GameRun recorded =
        RunGame({"--fight", "n", "p", "--training", "--until", "3000", "--record", record},
                "0 train dummy computer 5\n300 down D\n900 up D\n1000 train reset right\n"
                "1200 down COMMA\n1400 up COMMA\n");
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Stderr;
    const GameRun replayed = RunGame({"--replay", record});
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    ASSERT_EQ(replayed.Passes().size(), recorded.Passes().size());
    EXPECT_EQ(replayed.Passes().back().Str("Checksum"), recorded.Passes().back().Str("Checksum"));
}

namespace {
uint8_t BitsOf(const std::string& letters) {
    static const std::string order = "LRUDPK";
    uint8_t bits = 0;
    for (char c : letters) bits |= static_cast<uint8_t>(1u << order.find(c));
    return bits;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// The player drives the dummy while recording; the slot file holds one byte a pass, and playing it
// back gives the dummy exactly those flags again, pass for pass.
TEST(TrainingSlots, PlaybackReproducesTheRecordedBytes) {
    talvara::testing::TempDir dir;
    talvara::testing::RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + dir.Path() + "/config"};
    const GameRun run = RunGame({"--fight", "n", "p", "--training", "--until", "3500"},
                                "100 train record 3\n200 down A\n400 down S\n450 down COMMA\n500 up COMMA\n"
                                "600 up S\n700 up A\n800 down W\n850 up W\n900 down PERIOD\n1000 up PERIOD\n"
                                "1100 train stop\n2000 train playback 3 once\n",
                                setup);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string recorded;
    for (const Json& pass : run.Passes()) {
        if (pass["Training"].Int("Recording") != 3) continue;
        EXPECT_EQ(pass.Str("Player1Flags"), "") << "the player's own fighter stands while recording";
        recorded += static_cast<char>(BitsOf(pass.Str("Player2Flags")));
    }
    ASSERT_GT(recorded.size(), 50u);
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(), [](char bits) { return bits & 0x08; }))
        << "the crouch was recorded";
    EXPECT_EQ(ReadBytes(dir.Path() + "/config/training-slot-3.rec"), "talvara-slot 1\n" + recorded);

    const std::vector<Json> played = PassesBetween(run, 2000, 3500);
    ASSERT_GT(played.size(), recorded.size());
    for (size_t k = 0; k < recorded.size(); ++k)
        ASSERT_EQ(BitsOf(played[k].Str("Player2Flags")), uint8_t(recorded[k])) << "played pass " << k;
    EXPECT_EQ(played[recorded.size()].Str("Player2Flags"), "") << "once: the dummy stands afterwards";
}

// Slots come from the settings folder at the start; looped, a slot starts again at its end. A slot
// file that is no slot is named and left alone, and training goes on without it.
TEST(TrainingSlots, SlotsAreReadFromTheSettingsFolder) {
    talvara::testing::TempDir dir;
    std::ofstream(dir.File("training-slot-2.rec"), std::ios::binary)
        << "talvara-slot 1\n"
        << std::string(10, '\x08') << std::string(5, '\x01');
    std::ofstream(dir.File("training-slot-4.rec"), std::ios::binary) << "talvara-slot 1\n\x7f";
    talvara::testing::RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + dir.Path()};
    const GameRun run =
        RunGame({"--fight", "n", "p", "--training", "--until", "1500"}, "500 train playback 2 loop\n", setup);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_NE(run.Stderr.find("training-slot-4.rec: pass 1 holds the byte 127"), std::string::npos)
        << run.Stderr;
    const std::vector<Json> played = PassesBetween(run, 500, 1500);
    ASSERT_GT(played.size(), 40u);
    for (size_t k = 0; k < 40; ++k)
        EXPECT_EQ(played[k].Str("Player2Flags"), k % 15 < 10 ? "D" : "L") << "pass " << k;
    EXPECT_EQ(ReadBytes(dir.File("training-slot-4.rec")), "talvara-slot 1\n\x7f")
        << "a bad slot is not overwritten";
}

TEST(TrainingSlots, TheReaderTakesOnlySlots) {
    struct Case {
        std::string Bytes;
        const char* Problem;  // empty: read
    };
    const Case cases[] = {
        {"talvara-slot 1\n", ""},
        {"talvara-slot 1\n\x3f\x00\x21"s, ""},
        {"", "not a training slot"},
        {"talvara-slot 2\n\x01", "not a training slot"},
        {"talvara-slot 1\n\x01\x40", "pass 2 holds the byte 64"},
        {"talvara-slot 1\n" + std::string(talvara::MostPassesInASlot + 1, '\0'), "more than the 18000"},
    };
    for (const Case& c : cases) {
        const auto parse =
            talvara::ParseSlot(reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size());
        EXPECT_EQ(parse.Ok, *c.Problem == 0) << c.Problem;
        EXPECT_NE(parse.Problem.find(c.Problem), std::string::npos) << parse.Problem;
        if (parse.Ok) {
            EXPECT_EQ(std::string(parse.Passes.begin(), parse.Passes.end()), c.Bytes.substr(15));
        }
    }
}

// TRAINING on the MODE screen's second row leads through the two-player selection to a training
// fight; Esc leaves it to the menu, and choosing VS COM again ends training.
TEST(TrainingEntry, FromTheModeScreensSecondRow) {
    const GameRun run =
        RunGame({"--until", "6000"},
                // MODE, VS MAN, TRAINING below it, back to PLAY, the selection, the fight
                "300 tap ENTER\n650 tap RIGHT\n700 tap DOWN\n800 tap ENTER\n1000 tap UP\n1100 tap UP\n"
                "1200 tap ENTER\n1600 tap ENTER\n2200 train dummy crouch\n3000 tap ESC\n"
                // MODE again: up to the first row, VS COM
                "3500 tap DOWN\n3600 tap DOWN\n3700 tap ENTER\n4200 tap UP\n4300 tap LEFT\n"
                "4400 tap ENTER\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> opens;
    for (const Json& open : run.Events("open")) opens.push_back(open.Str("screen"));
    ASSERT_GE(opens.size(), 4u);
    EXPECT_EQ(opens[opens.size() - 1], "Mode1");
    const Json fightOpen = run.Events("open")[opens.size() - 2];
    EXPECT_EQ(fightOpen.Str("screen"), "Form1");
    EXPECT_EQ(fightOpen["settings"].Str("Player2Device"), "Keyboard");
    ASSERT_FALSE(run.Passes().empty());
    for (const Json& pass : run.Passes()) ASSERT_TRUE(pass.Has("Training"));
    EXPECT_EQ(run.Passes().back()["Training"].Str("Dummy"), "crouch");
    EXPECT_EQ(run.Passes().back().Str("Player2Flags"), "D");
    EXPECT_EQ(run.Events("close").back()["settings"].Str("Player2Device"), "Computer");
}

// Loading gives back the saved state; the passes after it go on as they did after the save.
TEST(TrainingTools, LoadingGivesBackTheSavedState) {
    const GameRun run = Training(
        "100 train reset left\n200 down D\n500 up D\n1000 train save\n1200 down COMMA\n1300 up COMMA\n"
        "1500 down A\n2000 up A\n2500 train load\n",
        3000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> afterSave = PassesBetween(run, 1000, 1100);
    const std::vector<Json> afterLoad = PassesBetween(run, 2500, 2600);
    ASSERT_FALSE(afterSave.empty());
    ASSERT_FALSE(afterLoad.empty());
    for (const char* field : SetUpFields)
        EXPECT_EQ(afterLoad[0].Int(field), afterSave[0].Int(field)) << field;
    EXPECT_EQ(afterLoad[0].Int("n"), afterSave[0].Int("n")) << "the pass count is part of the state";
}

// A delay of N passes gives the player's key to the N-th pass after the one it would have reached.
TEST(TrainingTools, TheInputDelayHoldsThePlayersKeysBack) {
    auto firstWalk = [](const std::string& delay) {
        const GameRun run = Training("100 train delay " + delay + "\n500 down D\n800 up D\n", 1000);
        for (const Json& pass : run.Passes())
            if (pass.Str("Player1Flags") == "R") return pass.Int("n");
        return int64_t{-1};
    };
    const int64_t undelayed = firstWalk("0");
    ASSERT_GT(undelayed, 0);
    EXPECT_EQ(firstWalk("3"), undelayed + 3);
    EXPECT_EQ(firstWalk("8"), undelayed + 8);
}

// Half and quarter speed run every second and fourth pass of the clock; stopped, each step runs one.
TEST(TrainingTools, SlowSpeedsAndSteps) {
    const GameRun run = Training(
        "1000 train speed half\n2000 train speed quarter\n3000 train speed stop\n3200 train step\n"
        "3400 train step\n3600 tap 36\n4000 train speed normal\n",
        5000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const double normal = 900 / (1000.0 / 60);  // passes in 900 ms
    EXPECT_NEAR(PassesBetween(run, 1100, 2000).size(), normal / 2, 2) << "half";
    EXPECT_NEAR(PassesBetween(run, 2100, 3000).size(), normal / 4, 2) << "quarter";
    EXPECT_EQ(PassesBetween(run, 3100, 4000).size(), 3u) << "three steps";
    EXPECT_NEAR(PassesBetween(run, 4100, 5000).size(), normal, 2) << "normal again";
}

// The pause menu changes the session with the same settings as the script; they hold after it.
TEST(TrainingTools, ThePauseMenuChangesTheSession) {
    const GameRun run = Training(
        "1000 tap P\n1100 tap RIGHT\n1200 tap DOWN\n1210 tap DOWN\n1220 tap DOWN\n1230 tap DOWN\n1240 tap "
        "DOWN\n"
        "1250 tap DOWN\n1300 tap RIGHT\n1400 tap P\n",
        2500);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> after = PassesBetween(run, 1500, 2500);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back()["Training"].Str("Dummy"), "crouch");
    EXPECT_EQ(after.back().Str("Player2Flags"), "D");
    const GameRun slow = Training(
        "1000 tap P\n1100 tap DOWN\n1110 tap DOWN\n1120 tap DOWN\n1130 tap DOWN\n"
        "1140 tap DOWN\n1145 tap DOWN\n1150 tap RIGHT\n1200 tap P\n",
        3000);
    EXPECT_NEAR(PassesBetween(slow, 2000, 3000).size(), 30, 2) << "half speed from the menu";
}

// Played after a hit, a slot starts when the dummy is up again, and only then.
TEST(TrainingSlots, AfterAHitThePlaybackStartsOnceTheDummyIsUp) {
    talvara::testing::TempDir dir;
    std::ofstream(dir.File("training-slot-1.rec"), std::ios::binary) << "talvara-slot 1\n"
                                                                     << std::string(20, '\x08');
    talvara::testing::RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + dir.Path()};
    const GameRun run = RunGame({"--fight", "n", "p", "--training", "--until", "2500"},
                                "100 train reset left\n150 train playback 1 hit\n200 down D\n500 up D\n"
                                "600 down COMMA\n617 up COMMA\n",
                                setup);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> passes = PassesBetween(run, 200, 2500);
    size_t up = 0;  // the first pass after the reaction to the punch
    for (size_t k = 1; k < passes.size() && !up; ++k)
        if (passes[k - 1].Int("Player2State") == 11 && passes[k].Int("Player2State") != 11) up = k;
    ASSERT_GT(up, 0u) << "the punch never staggered the dummy";
    for (size_t k = 0; k < passes.size(); ++k) {
        const bool playing = k > up && k <= up + 20;
        EXPECT_EQ(passes[k].Str("Player2Flags"), playing ? "D" : "") << "pass " << passes[k].Int("n");
    }
}

// A swapped session draws each fighter with the other side's pictures; the next fight, out of
// training, draws them as ever.
TEST(Training, SidesComeBackWhenTrainingEnds) {
    talvara::TrainingSession session;
    talvara::FightState fight;
    std::ostringstream problems;
    const talvara::testing::TempDir config;
    ::setenv("TALVARA_CONFIG_DIR", config.Path().c_str(), 1);
    session.Start(problems, talvara::settings::UserSettings{});
    session.Command("train reset swap", 1, fight);
    EXPECT_EQ(session.SheetsOf(1), 2);
    session.Stop();
    EXPECT_EQ(session.SheetsOf(1), 1);
    EXPECT_EQ(session.SlowDown(), 1);
}

// While a state holds, a label says so: the recording with its slot and the passes so far, the
// playback with its slot and kind, a slower speed or the stop, and a delay other than 0.
TEST(TrainingLabels, EachStateShowsItsLabelWhileItHolds) {
    const GameRun run = RecordingTraining(
        "500 train record 2\n600 down A\n1000 up A\n1500 train stop\n"
        "1700 train playback 2 loop\n2500 train stop\n2700 train playback 2 hit\n3000 train dummy stand\n"
        "3200 train speed half\n3500 train speed quarter\n4000 train speed stop\n4100 train step\n"
        "4200 train speed normal\n4300 train delay 3\n4600 train delay 1\n4800 train delay 0\n",
        5000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    struct Window {
        int64_t From, To;
        std::vector<std::string> Labels;  // of the window's last pass
    };
    const Window windows[] = {
        {100, 500, {}},
        {500, 1500, {"REC slot 2 · 59"}},
        {1700, 2500, {"PLAY slot 2 · loop"}},
        {2700, 3000, {"PLAY slot 2 · after hit"}},
        {3000, 3200, {}},
        {3200, 3500, {"SPEED ½"}},
        {3500, 4000, {"SPEED ¼"}},
        {4000, 4200, {"STOP"}},
        {4300, 4600, {"DELAY 3 passes"}},
        {4600, 4800, {"DELAY 1 pass"}},
        {4800, 5000, {}},
    };
    for (const Window& w : windows) {
        const std::vector<Json> passes = PassesBetween(run, w.From, w.To);
        ASSERT_FALSE(passes.empty()) << w.From;
        const Json& labels = passes.back()["Training"]["Labels"];
        std::vector<std::string> said;
        for (const Json& label : labels.Items) said.push_back(label.Text);
        if (w.From == 500) {
            // The counter counts the passes recorded so far.
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], "REC slot 2 · " + std::to_string(passes.size())) << "the counter";
            continue;
        }
        EXPECT_EQ(said, w.Labels) << w.From;
    }
}

// F12 shows the key card over the fight and takes it away; the record keeps it as a command.
TEST(TrainingLabels, F12ShowsTheKeyCard) {
    const GameRun run = Training("500 tap 123\n1000 tap 123\n", 1500);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(PassesBetween(run, 100, 500).back()["Training"].Bool("KeyCard"));
    EXPECT_TRUE(PassesBetween(run, 600, 1000).back()["Training"].Bool("KeyCard"));
    EXPECT_FALSE(PassesBetween(run, 1100, 1500).back()["Training"].Bool("KeyCard"));
}

// Held while stopped, Home steps once at once, then 15 times a second after a third of a second;
// tapped, it steps once.
TEST(TrainingTools, HoldingHomeRepeatsTheStep) {
    const GameRun run = Training("500 train speed stop\n1000 tap 36\n2000 down 36\n3000 up 36\n", 4000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(PassesBetween(run, 600, 2000).size(), 1u) << "a tap";
    // One at once, then after a third of a second one every 66 ms.
    EXPECT_NEAR(PassesBetween(run, 2000, 3100).size(), 1 + (1000 - 333) / 66, 1) << "held for a second";
    EXPECT_TRUE(PassesBetween(run, 3100, 4000).empty()) << "let go";
}

// The pause menu starts a recording of the slot it shows, and stops it.
TEST(TrainingTools, ThePauseMenuRecords) {
    const GameRun run = RecordingTraining(
        // Pause, SLOT: 3, RECORD: Enter, play on; later the same row stops it.
        "500 tap P\n600 tap DOWN\n700 tap DOWN\n800 tap RIGHT\n900 tap RIGHT\n1000 tap DOWN\n1100 tap ENTER\n"
        "1200 tap P\n2000 tap P\n2100 tap ENTER\n2200 tap P\n",
        3000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(PassesBetween(run, 1300, 2000).back()["Training"].Int("Recording"), 3);
    EXPECT_EQ(PassesBetween(run, 2300, 3000).back()["Training"].Int("Recording"), 0);
}

// Player 1's joystick, chosen on the CONTROL screen, drives the player's fighter in training.
TEST(TrainingInput, Player1sJoystickDrivesTraining) {
    const GameRun run =
        RunGame({"--joystick", "--until", "5000"},
                // CONTROL: the joystick; MODE: VS MAN, TRAINING below it; PLAY; both choose
                "300 tap DOWN\n400 tap DOWN\n500 tap ENTER\n700 tap RIGHT\n800 tap ENTER\n"
                "900 tap UP\n1000 tap UP\n1100 tap ENTER\n1300 tap RIGHT\n1400 tap DOWN\n"
                "1500 tap ENTER\n1600 tap DOWN\n1700 tap DOWN\n1800 tap DOWN\n1900 tap ENTER\n"
                "2300 tap ENTER\n2700 tap ENTER\n4000 joy 0 32767 0 0\n4500 joy 32767 32767 0 0\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_FALSE(run.Passes().empty()) << run.Stderr;
    EXPECT_EQ(run.Events("open").back()["settings"].Str("Player1Device"), "Joystick");
    ASSERT_TRUE(run.Passes().back().Has("Training"));
    EXPECT_EQ(PassesBetween(run, 4100, 4500).back().Str("Player1Flags"), "L");
    EXPECT_EQ(PassesBetween(run, 4600, 5000).back().Str("Player1Flags"), "");
}

// Player 1's pad drives the player's fighter in training, on either side.
TEST(TrainingInput, Player1sPadDrivesTraining) {
    talvara::testing::TempDir config;
    std::ofstream(config.File("talvara.ini")) << "[player1]\ndevice = pad\n";
    talvara::testing::RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
    const GameRun pad = RunGame({"--fight", "n", "p", "--training", "--pads", "1", "--until", "2500"},
                                "500 pad 1 axis 0 0\n800 pad 1 axis 0 32767\n1000 train reset swap\n"
                                "1500 pad 1 button 1 1\n1600 pad 1 button 1 0\n",
                                setup);
    ASSERT_EQ(pad.ExitCode, 0) << pad.Stderr;
    EXPECT_EQ(PassesBetween(pad, 600, 800).back().Str("Player1Flags"), "L");
    EXPECT_EQ(PassesBetween(pad, 900, 1000).back().Str("Player1Flags"), "");
    EXPECT_EQ(PassesBetween(pad, 1520, 1600).back().Str("Player2Flags"), "P") << "swapped: on the right";
}

// The pause menu stands on the option screens' panel with the controls screen's cursor behind the
// chosen row's value; its KEYS row puts the key card in the menu's place.
TEST(TrainingLabels, ThePauseMenuIsDrawnOnTheOptionPanelAndShowsTheKeyCard) {
    talvara::testing::TempDir shots;
    const std::string menu = shots.File("menu.bmp"), card = shots.File("card.bmp");
    std::string script = "500 tap P\n600 tap DOWN\n";  // the cursor on LEVEL, the second row
    for (int row = 0; row < 8; ++row) script += std::to_string(1000 + 10 * row) + " tap DOWN\n";
    script += "1200 tap ENTER\n";  // on KEYS
    const GameRun run = RunGame(
        {"--fight", "n", "p", "--training", "--until", "1500", "--shot", "900:" + menu, "--shot", "1300:" + card},
        script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    constexpr int PanelX = 111, PanelY = 50;
    // How many of a picture's opaque pixels in rows [top, bottom) the shot shows at (x, y).
    const auto matching = [](const talvara::platform::Surface& shot, const talvara::platform::Surface& picture,
                             int x, int y, int top, int bottom) {
        int same = 0, opaque = 0;
        for (int row = top; row < bottom; ++row)
            for (int col = 0; col < picture.Width(); ++col) {
                const uint16_t p = picture.Row(row)[col];
                if (p == 0) continue;
                ++opaque;
                same += shot.Row(y + row)[x + col] == p;
            }
        return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
    };
    const talvara::platform::Surface menuShot = talvara::platform::LoadBmpFile(menu);
    const talvara::platform::Surface& panel = talvara::ScreenPicture("online/panel.bmp");
    EXPECT_GT(matching(menuShot, panel, PanelX, PanelY, 0, 12), 0.99) << "the panel's top border";
    const talvara::platform::Surface& cursor = talvara::ScreenPicture("controls/cursor.bmp");
    // Rows are 22 pixels apart from 76; the cursor stands at x 206 of the panel, on the chosen row alone.
    const auto cursorOn = [&](int row) {
        return matching(menuShot, cursor, PanelX + 206, PanelY + 76 + 22 * row, 0, 3);
    };
    EXPECT_GT(cursorOn(1), 0.99);
    EXPECT_LT(cursorOn(0), 0.5);
    EXPECT_LT(cursorOn(2), 0.5);
    const talvara::platform::Surface cardShot = talvara::platform::LoadBmpFile(card);
    EXPECT_GT(matching(cardShot, talvara::ScreenPicture("training/key-card.bmp"), PanelX, PanelY, 0, 379), 0.99);
}
