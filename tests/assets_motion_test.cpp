// How the fighters' cells follow each other. At 60 passes a second a punch is on screen for 4 to 6
// passes and a kick for 7 to 9, so each cell must carry its part of the move at a glance.
#include <gtest/gtest.h>

#include <string>

#include "motion_measures.h"
#include "platform/bmp_reader.h"

namespace {
using namespace talvara::asset_report;
using talvara::platform::LoadBmpFile;
using talvara::platform::Surface;

const char* const Codes[] = {"n", "p", "s", "u", "m", "r", "g", "i", "t"};

Surface SheetOf(const std::string& code, const std::string& suffix) {
    return LoadBmpFile(std::string(TALVARA_PROGRAM_DIR) + "/" + code + "/" + code + suffix);
}

TEST(FighterMotion, StrikesCoilThenTravelForward) {
    // The wind-up is a silhouette of its own, and the blow's cell reaches well past the cell before
    // it: a fist that starts where it ends, or a kick whose chamber already sticks out, reads as a
    // twitch rather than a strike.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const Surface stand = SheetOf(code, "-stand.bmp"), punch = SheetOf(code, "-pstand.bmp"),
                      kick = SheetOf(code, "-kstand.bmp");
        const CellRef standing = StandardCell(stand, 0, 0);
        EXPECT_GE(SilhouetteChange(StandardCell(punch, 0, 0), standing), 0.25);
        EXPECT_GE(FrontOf(StandardCell(punch, 1, 0)) - FrontOf(StandardCell(punch, 0, 0)), 14);
        EXPECT_GE(SilhouetteChange(StandardCell(kick, 1, 0), StandardCell(kick, 0, 0)), 0.3);
        EXPECT_GE(FrontOf(StandardCell(kick, 2, 0)) - FrontOf(StandardCell(kick, 1, 0)), 8);
        // The streak follows the fist's and the foot's path for a good stretch.
        EXPECT_GE(StreakOf(StandardCell(punch, 1, 0)).Length, 15);
        EXPECT_GE(StreakOf(StandardCell(kick, 2, 0)).Length, 15);
    }
}

TEST(FighterMotion, StreaksAreCrescentsThickestAtTheFistOrFoot) {
    // Every hit cell's streak, in both facings, grows from a thin start to its full width just
    // behind the fist or foot. One thickest where the swing began reads as a comma hanging off the
    // limb, one with a curled tail as a hook; neither reads as the path of a blow.
    struct HitCell {
        const char* Suffix;
        int Cell;
    };
    const HitCell hits[] = {{"-pstand.bmp", 1}, {"-kstand.bmp", 2}, {"-psit.bmp", 1}, {"-ksit.bmp", 2}, {"-kjump.bmp", 3}};
    for (const char* code : Codes)
        for (const HitCell& hit : hits) {
            SCOPED_TRACE(std::string(code) + hit.Suffix);
            const Surface sheet = SheetOf(code, hit.Suffix);
            StreakShape shapes[2];
            for (int row = 0; row < 2; ++row) {
                shapes[row] = StreakShapeOf(StandardCell(sheet, hit.Cell, row), row == 1);
                EXPECT_GE(shapes[row].Taper, 1.25) << row;
                EXPECT_GE(shapes[row].Solidity, 0.45) << row;
                EXPECT_LE(shapes[row].Pieces, 2) << row;  // a limb drawn across it may cut it once
            }
            // Both facings draw the same streak.
            EXPECT_NEAR(shapes[0].Taper, shapes[1].Taper, 0.1);
        }
}

TEST(FighterMotion, JumpsSquashStretchAndBallUp) {
    // Against the stand's height: crouched low before the take-off, drawn out long as it leaves
    // the floor, and balled up at the top.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const Surface stand = SheetOf(code, "-stand.bmp"), jump = SheetOf(code, "-jump.bmp");
        const double height = InkHeight(StandardCell(stand, 0, 0));
        EXPECT_LE(InkHeight(StandardCell(jump, 0, 0)) / height, 0.8);
        EXPECT_GE(InkHeight(StandardCell(jump, 1, 0)) / height, 1.14);
        EXPECT_LE(InkHeight(StandardCell(jump, 4, 0)) / height, 0.86);
    }
}

TEST(FighterMotion, APunchSnapsTheHeadBack) {
    // The stagger's cell changes more than half of the stand's silhouette: head and trunk thrown
    // back, not a stand with a spark on it.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        EXPECT_GE(SilhouetteChange(StandardCell(SheetOf(code, "-punch.bmp"), 0, 0),
                                   StandardCell(SheetOf(code, "-stand.bmp"), 0, 0)),
                  0.58);
    }
}

TEST(FighterMotion, AKnockDownFallsHardAndGetsUpThroughAKneel) {
    // Each flight cell is a new shape (trunk and limbs swung round, not the same body moved), the
    // slam is flat on the floor, and the get-up rises in steps: down on a knee with a hand pushing
    // off the floor, then a half rise, never straight from lying to a crouch.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const Surface stand = SheetOf(code, "-stand.bmp"), fall = SheetOf(code, "-apunch.bmp");
        const double height = InkHeight(StandardCell(stand, 0, 0));
        for (int row = 0; row < 2; ++row) {
            auto cell = [&](int n) { return StandardCell(fall, n, row); };
            EXPECT_GE(SilhouetteChange(cell(0), cell(1)), 0.55);
            EXPECT_GE(SilhouetteChange(cell(1), cell(2)), 0.7);
            EXPECT_LE(InkHeight(cell(3)) / height, 0.5);
            EXPECT_LE(InkHeight(cell(4)) / height, 0.7);
            EXPECT_GT(InkHeight(cell(4)), InkHeight(cell(3)));
            EXPECT_GT(InkHeight(cell(5)), InkHeight(cell(4)));
        }
    }
}
}  // namespace
