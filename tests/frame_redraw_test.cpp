#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/bmp_reader.h"
#include "platform/draw_list.h"
#include "support/game_run.h"

namespace talvara::testing {
namespace {
using platform::Rect;
using platform::Surface;

// P1 walks back (the stage scrolls), comes forward, jumps and kicks into the computer, who throws
// and knocks down; a pause in the middle.
const char* const FightScript =
    "100 down A\n1400 up A\n1500 down D\n2600 up D\n2700 down W\n2700 down PERIOD\n2900 up W\n3000 up PERIOD\n"
    "3300 tap P\n3800 tap P\n3900 down D\n4300 down COMMA\n4500 up COMMA\n4600 down W\n4600 down PERIOD\n"
    "4800 up W\n4900 up PERIOD\n5500 up D\n5600 down A\n7000 up A\n7100 down W\n7100 down PERIOD\n7300 up W\n"
    "7400 up PERIOD\n";

std::vector<std::string> FightArgs() { return {"--fight", "n", "t", "--seed", "7", "--until", "8000"}; }

// The fight's pictures by their traced file names: shared ones lie in the program folder, a
// fighter's in the folder of its code.
class Pictures {
public:
    const Surface& Get(const std::string& file) {
        auto& picture = loaded_[file];
        if (!picture) {
            std::filesystem::path path = std::filesystem::path(TALVARA_PROGRAM_DIR) / file;
            if (!std::filesystem::exists(path))
                path = std::filesystem::path(TALVARA_PROGRAM_DIR) / file.substr(0, file.find('-')) / file;
            picture = std::make_unique<Surface>(platform::LoadBmpFile(path.string()));
            picture->PrepareColourKey();
        }
        return *picture;
    }

private:
    std::map<std::string, std::unique_ptr<Surface>> loaded_;
};

Rect RectOf(const Json& items) {
    return {static_cast<int32_t>(items[0].Number), static_cast<int32_t>(items[1].Number),
            static_cast<int32_t>(items[2].Number), static_cast<int32_t>(items[3].Number)};
}

// Passes where a frame drawn in part most likely goes wrong: where scrolling, a knock-down, a
// projectile or a pause starts or ends, and the two passes after.
std::set<int64_t> TurningPasses(const GameRun& run) {
    std::set<int64_t> passes;
    const std::vector<Json> all = run.Passes();
    auto facts = [](const Json& p) {
        return std::vector<int64_t>{p.Int("StageScroll"), p.Int("Player1State") == 10, p.Int("Player2State") == 10,
                                    p.Bool("Player1ProjectileInFlight"), p.Bool("Player2ProjectileInFlight")};
    };
    for (size_t i = 1; i < all.size(); ++i) {
        const bool resumed = all[i].Int("t") > all[i - 1].Int("t") + 300;  // a pause lay between them
        if (facts(all[i - 1]) != facts(all[i]) || resumed)
            for (size_t k = i; k < std::min(i + 3, all.size()); ++k) passes.insert(all[k].Int("n"));
    }
    return passes;
}
}  // namespace

// The frames the game shows, drawn in part after the first, are those a full redraw of every
// traced blit gives, over a fight with scrolling, knock-downs, projectiles and a pause.
TEST(FrameRedraw, TheShownFramesAreThoseOfAFullRedraw) {
    const GameRun probe = RunGame([] {
        auto args = FightArgs();
        args.push_back("--trace-blits");
        return args;
    }(), FightScript);
    ASSERT_EQ(probe.ExitCode, 0) << probe.Stderr;
    const std::set<int64_t> turning = TurningPasses(probe);
    bool scrolled = false, knockedDown = false, thrown = false, paused = false;
    int64_t lastT = 0;
    for (const Json& p : probe.Passes()) {
        scrolled |= p.Int("n") > 1 && p.Int("StageScroll") != probe.Pass(1).Int("StageScroll");
        knockedDown |= p.Int("Player1State") == 10 || p.Int("Player2State") == 10;
        thrown |= p.Bool("Player1ProjectileInFlight") || p.Bool("Player2ProjectileInFlight");
        paused |= lastT && p.Int("t") > lastT + 300;
        lastT = p.Int("t");
    }
    ASSERT_TRUE(scrolled && knockedDown && thrown && paused)
        << "the fight no longer holds what it should: scroll " << scrolled << ", knock-down " << knockedDown
        << ", projectile " << thrown << ", pause " << paused;

    // A shot 1 ms after a pass shows the frame of that pass.
    TempDir shots;
    std::vector<std::string> args = FightArgs();
    std::map<int64_t, std::string> shotOfPass;
    for (const Json& p : probe.Passes()) {
        if (!turning.count(p.Int("n"))) continue;
        const std::string file = shots.File("pass" + std::to_string(p.Int("n")) + ".bmp");
        shotOfPass[p.Int("n")] = file;
        args.insert(args.end(), {"--shot", std::to_string(p.Int("t") + 1) + ":" + file});
    }
    ASSERT_GE(shotOfPass.size(), 8u);
    const GameRun shown = RunGame(args, FightScript);
    ASSERT_EQ(shown.ExitCode, 0) << shown.Stderr;

    Pictures pictures;
    Surface redrawn(640, 480);
    std::vector<const Json*> blits;
    int compared = 0;
    for (const Json& record : probe.Trace) {
        if (record.Str("ev") == "blit") blits.push_back(&record);
        if (record.Str("ev") != "pass") continue;
        platform::DrawList whole(640, 480);  // a fresh list draws everything
        for (const Json* b : blits)
            ASSERT_TRUE(whole.Add(static_cast<int>((*b)["at"][0].Number), static_cast<int>((*b)["at"][1].Number),
                                  pictures.Get(b->Str("file")), RectOf((*b)["src"])));
        blits.clear();
        whole.DrawInto(redrawn);
        const auto shot = shotOfPass.find(record.Int("n"));
        if (shot == shotOfPass.end()) continue;
        const Surface screen = platform::LoadBmpFile(shot->second);
        ASSERT_EQ(screen.Pixels(), redrawn.Pixels()) << "pass " << record.Int("n");
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(shotOfPass.size()));
}

}  // namespace talvara::testing
