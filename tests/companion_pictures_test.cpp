// The title and credits programs' pictures: their text blends into what lies beneath it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/surface.h"
#include "staff/credits_roll.h"
#include "title/title_sequence.h"

namespace {
using talvara::platform::Surface;

int Red(uint16_t p) { return p >> 11; }
int Green(uint16_t p) { return (p >> 5) & 63; }
int Blue(uint16_t p) { return p & 31; }

TEST(CompanionPictures, TheTitlePromptBlendsOverTheSceneWithoutADarkFringe) {
    // 3700 ms shows the prompt, 4700 ms the same scene without it (it blinks a second on, half
    // a second off). Over a scene, a pixel the text partly covers lies between the scene and the
    // prompt's warm white; a keyed copy of text drawn on black would leave pixels darker than both.
    const talvara::title::TitleSequence title;
    Surface shown(640, 480), hidden(640, 480);
    title.Compose(3700, shown);
    title.Compose(4700, hidden);
    int covered = 0, fringe = 0;
    for (int y = 430; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint16_t a = shown.Row(y)[x], b = hidden.Row(y)[x];
            if (a == b) continue;
            ++covered;
            fringe += Red(a) < Red(b) - 1 || Green(a) < Green(b) - 2 || Blue(a) < std::min(Blue(b), 23) - 1;
        }
    EXPECT_GT(covered, 200);
    EXPECT_EQ(fringe, 0);
}

TEST(CompanionPictures, TheCreditsFadeAtTheScreensEdgesInsteadOfBeingCut) {
    const talvara::staff::CreditsRoll roll;
    Surface frame(640, 480);
    for (int64_t ms = 0; ms < 20000; ms += 700) {
        roll.Compose(ms, frame);
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(frame.Row(0)[x], 0) << ms;
            ASSERT_EQ(frame.Row(479)[x], 0) << ms;
        }
    }
}

}  // namespace
