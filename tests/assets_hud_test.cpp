// The fight's HUD pictures: framed power slots, a damage strip whose leading edge has a colour of
// its own, a clock that reads as one number and name plates in the bar's gold.
#include <gtest/gtest.h>

#include <string>

#include "platform/bmp_reader.h"
#include "screen_measures.h"

namespace {
using talvara::asset_report::GoldRingShare;

talvara::platform::Surface Load(const std::string& name) {
    return talvara::platform::LoadBmpFile(std::string(TALVARA_PROGRAM_DIR) + "/" + name);
}

TEST(HudPictures, PowerSlotsSitInDarkWellsInsideAGoldFrame) {
    const auto bar = Load("barra.bmp");
    // The slots the damage strip covers: x 19 to 292 and 347 to 620, rows 16 to 30.
    for (int slot : {19, 347}) {
        SCOPED_TRACE(slot);
        EXPECT_GE(GoldRingShare(bar, slot - 2, 14, 278, 19), 0.9);
        for (int x = slot; x < slot + 274; x += 7) {
            // The dark well just outside the fill, above and below it.
            for (int y : {14, 15, 31, 32}) EXPECT_LT(bar.Row(y)[x] >> 11, 6) << x << "," << y;
        }
    }
}

TEST(HudPictures, TheDamageStripsLeadingEdgeHasAColourOfItsOwn) {
    const auto strip = Load("Power.bmp");
    EXPECT_GE(talvara::asset_report::LeadingEdgeContrast(strip, 6), 120);
}

TEST(HudPictures, TheClocksDigitsReadAsOneNumber) {
    EXPECT_LE(talvara::asset_report::WidestClockGap(Load("time1.bmp"), 295, 318), 2);
}

TEST(HudPictures, NamePlatesWearTheBarsGoldRim) {
    for (const char* code : {"n", "p", "s", "u", "m", "r", "g", "i", "t"}) {
        SCOPED_TRACE(code);
        const auto plate = Load(std::string(code) + "/" + code + "-name.bmp");
        EXPECT_GE(GoldRingShare(plate, 2, 4, 148, 38), 0.45);
        // The cut corners stay the colour key, so the stage shows through them.
        EXPECT_EQ(plate.Row(2)[0], 0);
        EXPECT_EQ(plate.Row(43)[151], 0);
    }
}

}  // namespace
