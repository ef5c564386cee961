// Each fighter's figure stands off the stages by its own light and shade, not by its outline alone.
#include <gtest/gtest.h>

#include <string>

#include "fight_measures.h"
#include "figure_measures.h"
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

}  // namespace
