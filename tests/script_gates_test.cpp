// Script lines that wait for the game instead of the clock: a test written with them holds however
// slowly a busy machine gets to the screen or the pass it names.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/script.h"
#include "support/game_run.h"

namespace talvara {
namespace {

using platform::Milestone;
using platform::Never;
using platform::Script;
using platform::ScriptEvent;

std::vector<std::pair<int64_t, int>> Drain(Script& script) {
    std::vector<std::pair<int64_t, int>> out;
    while (script.NextTime() != Never) {
        const ScriptEvent e = script.Pop();
        out.emplace_back(e.TimeMs, e.Type == ScriptEvent::Kind::KeyDown ? e.Code : -e.Code);
    }
    return out;
}

TEST(ScriptGates, GatedLinesWaitForTheirMilestoneInOrderAndCountFromIt) {
    Script script = Script::FromText(
        "100 down A\n"
        "close:Start1\n+30 down P\n"
        "open:Form1 down D\n+200 up D\n"
        "open:Form1 down A\n"
        "pass:60 down W\n+50 up W\n"
        "pass:60 down S\n",
        "gates");
    EXPECT_EQ(Drain(script), (std::vector<std::pair<int64_t, int>>{{100, platform::vk::A}}));
    EXPECT_FALSE(script.Empty());

    // Neither another screen nor a pass opens a screen's gate, and the pass gate waits behind it.
    script.Reach({Milestone::Kind::Open, "Start1"}, 500);
    script.Reach({Milestone::Kind::Close, "Form1"}, 550);
    script.Reach({Milestone::Kind::Open, "Form1"}, 560);
    script.Reach({Milestone::Kind::Pass, {}, 90}, 600);
    EXPECT_EQ(script.NextTime(), Never);
    script.Reach({Milestone::Kind::Close, "Start1"}, 700);
    EXPECT_EQ(Drain(script), (std::vector<std::pair<int64_t, int>>{{730, platform::vk::P}}));

    // One opening opens one gate, even where the next waits for the same screen.
    script.Reach({Milestone::Kind::Open, "Form1"}, 1000);
    EXPECT_EQ(Drain(script),
              (std::vector<std::pair<int64_t, int>>{{1000, platform::vk::D}, {1200, -platform::vk::D}}));
    script.Reach({Milestone::Kind::Open, "Form1"}, 1500);
    EXPECT_EQ(Drain(script), (std::vector<std::pair<int64_t, int>>{{1500, platform::vk::A}}));

    script.Reach({Milestone::Kind::Pass, {}, 59}, 1900);
    EXPECT_EQ(script.NextTime(), Never);
    // One pass may open several gates; a late report still opens them.
    script.Reach({Milestone::Kind::Pass, {}, 61}, 2000);
    EXPECT_EQ(Drain(script), (std::vector<std::pair<int64_t, int>>{
                                 {2000, platform::vk::W}, {2000, platform::vk::S}, {2050, -platform::vk::W}}));
    EXPECT_TRUE(script.Empty());
}

TEST(ScriptGates, BadGateLinesNameTheirProblem) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"open: tap A\n", "open: needs a screen"},
        {"close:\n", "close: needs a screen"},
        {"pass:x tap A\n", "bad pass"},
        {"pass:-1 tap A\n", "bad pass"},
        {"pass:5 tap A\n100 tap D\n", "after a gate, times are +N or another gate"},
    };
    for (const auto& c : cases) {
        try {
            Script::FromText(c.text, "s");
            ADD_FAILURE() << c.text << " was taken";
        } catch (const platform::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(ScriptGates, AKeyGatedOnAPassReachesTheFightAtTheNextPass) {
    const testing::GameRun run =
        testing::RunGame({"--fight", "n", "p", "--until", "3000"}, "pass:60 down D\npass:90 up D\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GT(run.Passes().size(), 120u);
    for (int n = 1; n <= 120; ++n) {
        const bool held = run.Pass(n).Str("Player1Flags").find('R') != std::string::npos;
        EXPECT_EQ(held, n > 60 && n <= 90) << "pass " << n << ": " << run.Pass(n).Str("Player1Flags");
    }
}

}  // namespace
}  // namespace talvara
