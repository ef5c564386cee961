// Each fighter's figure stands off the stages by its own light and shade, not by its outline alone.
#include <gtest/gtest.h>

#include <string>

#include "fight_measures.h"
#include "figure_measures.h"
#include "frontend/screen_pictures.h"
#include "likeness_measures.h"
#include "platform/bmp_reader.h"

namespace {
using namespace talvara::asset_report;

struct Spread {
    const char* Code;
    double Least;  // luma, 90th less 10th percentile, in the first stand cell
};

TEST(FigureValues, EachFighterHasLightAndDarkPartsThatReadOnAnyStage) {
    // A heavy fighter dressed in browns alone (93) or in dark green and grey (65) read as one blot
    // against the forest's floor and the volcano; tunic, trousers and metal now part from each other.
    const Spread figures[] = {{"n", 115}, {"p", 125}, {"s", 105}, {"u", 110}, {"m", 145},
                              {"r", 95},  {"g", 88},  {"i", 100}, {"t", 130}};
    for (const Spread& f : figures) {
        SCOPED_TRACE(f.Code);
        const std::string code = f.Code;
        const auto stand =
            talvara::platform::LoadBmpFile(std::string(TALVARA_PROGRAM_DIR) + "/" + code + "/" + code + "-stand.bmp");
        EXPECT_GE(ValueSpread(StandardCell(stand, 0, 0)), f.Least);
    }
}

struct Lighting {
    const char* Code;
    double BackLit;   // share of the rows whose far edge is lit, in the first stand cell
    double FaceDark;  // the skin's L* less that of the darkest tenth of the face's marks
};

TEST(FigureValues, ABackLightPartsEachFigureAndItsFaceHasDarkMarks) {
    // Before the back light, the far edges carried a shade band: 0 to 24% of the rows were lit
    // there. A helmed face (g) and a masked one (r) show little skin around their glowing eyes.
    const Lighting figures[] = {{"n", 0.45, 40}, {"p", 0.45, 60}, {"s", 0.35, 30}, {"u", 0.3, 27}, {"m", 0.28, 47},
                                {"r", 0.2, 13},  {"g", 0.4, 5},   {"i", 0.12, 50}, {"t", 0.03, 62}};
    for (const Lighting& f : figures) {
        SCOPED_TRACE(f.Code);
        const std::string code = f.Code;
        const auto stand =
            talvara::platform::LoadBmpFile(std::string(TALVARA_PROGRAM_DIR) + "/" + code + "/" + code + "-stand.bmp");
        const auto& portrait = talvara::ScreenPicture("select/colour-" + code + ".bmp");
        const CellRef cell = StandardCell(stand, 0, 0);
        EXPECT_GE(RimLightShare(cell), f.BackLit);
        EXPECT_GE(FaceContrast(cell, PortraitSkin(portrait), 36), f.FaceDark);
    }
}

}  // namespace
