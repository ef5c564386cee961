#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "platform/font_text.h"
#include "platform/forms.h"
#include "screen_measures.h"

namespace talvara {
namespace {

using platform::Surface;

struct PictureSize {
    std::string Name;
    int Width, Height;
};

// Every picture the screens load, with the size of the control that shows it.
std::vector<PictureSize> ScreenPictureSizes() {
    std::vector<PictureSize> sizes = {
        {"form1/vs.bmp", 87, 60},
        {"form1/loading.bmp", 132, 47},
        {"menu/title.bmp", 640, 480},
        {"options/panel.bmp", 418, 379},
        {"options/panel-level.bmp", 418, 379},
        {"options/keyboard-lit.bmp", 130, 43},
        {"options/keyboard-dim.bmp", 130, 43},
        {"options/joystick-lit.bmp", 132, 60},
        {"options/joystick-dim.bmp", 132, 60},
        {"options/keys-layout.bmp", 373, 215},
        {"options/joystick-layout.bmp", 321, 206},
        {"select/background.bmp", 640, 480},
        {"continue/panel.bmp", 418, 379},
        {"gameover/gameover.bmp", 569, 196},
    };
    for (const RosterEntry& fighter : Roster) {
        const std::string code = fighter.Code;
        sizes.push_back({"form1/p1-" + code + ".bmp", 169, 250});
        sizes.push_back({"form1/p2-" + code + ".bmp", 169, 250});
        sizes.push_back({"select/grey-" + code + ".bmp", 100, 100});
        sizes.push_back({"select/colour-" + code + ".bmp", 100, 100});
    }
    for (const char* item : {"mode", "level", "control", "play", "exit"})
        for (int n = 0; n < 3; ++n)
            sizes.push_back({"menu/" + std::string(item) + "-" + std::to_string(n) + ".bmp", 130, 33});
    for (const char* choice :
         {"options/vscom", "options/vsman", "options/normal", "options/hard", "continue/yes", "continue/no"})
        for (const char* state : {"-lit.bmp", "-dim.bmp"})
            sizes.push_back({std::string(choice) + state, 130, 58});
    for (int n = 0; n < 3; ++n) {
        sizes.push_back({"select/1p-" + std::to_string(n) + ".bmp", 32, 17});
        sizes.push_back({"select/2p-" + std::to_string(n) + ".bmp", 32, 17});
    }
    return sizes;
}

int Red(uint16_t p) {
    return (p >> 11) << 3;
}
int Green(uint16_t p) {
    return ((p >> 5) & 63) << 2;
}
int Blue(uint16_t p) {
    return (p & 31) << 3;
}

double MeanBrightness(const Surface& s) {
    double sum = 0;
    for (uint16_t p : s.Pixels()) sum += Red(p) + Green(p) + Blue(p);
    return sum / (3.0 * s.Pixels().size());
}

TEST(ScreenPictures, EveryPictureHasTheSizeOfItsControlAndIsDrawn) {
    for (const PictureSize& expected : ScreenPictureSizes()) {
        SCOPED_TRACE(expected.Name);
        ASSERT_TRUE(HasScreenPicture(expected.Name));
        const Surface& picture = ScreenPicture(expected.Name);
        EXPECT_EQ(picture.Width(), expected.Width);
        EXPECT_EQ(picture.Height(), expected.Height);
        // Artwork, not a flat stand-in: every picture holds many colours.
        std::vector<bool> seen(65536);
        int colours = 0;
        for (uint16_t p : picture.Pixels()) colours += !seen[p] ? (seen[p] = true, 1) : 0;
        EXPECT_GT(colours, 20);
    }
}

TEST(ScreenPictures, FullScreenBackgroundsHaveNoTransparentHoles) {
    for (const char* name :
         {"menu/title.bmp", "select/background.bmp", "select/colour-n.bmp", "select/grey-t.bmp"}) {
        SCOPED_TRACE(name);
        const Surface& picture = ScreenPicture(name);
        EXPECT_EQ(std::count(picture.Pixels().begin(), picture.Pixels().end(), 0), 0);
    }
}

TEST(ScreenPictures, LoadingViewAndGameOverPicturesAreLitBackdropsNotBlack) {
    // These screens show black around their pictures; the pictures themselves must carry a lit
    // backdrop, or the screens read as empty.
    std::vector<std::pair<std::string, double>> limits = {
        {"form1/vs.bmp", 0.02}, {"form1/loading.bmp", 0.05}, {"gameover/gameover.bmp", 0.02}};
    for (const RosterEntry& fighter : Roster)
        for (const char* side : {"form1/p1-", "form1/p2-"})
            limits.push_back({side + std::string(fighter.Code) + ".bmp", 0.03});
    for (const auto& [name, limit] : limits) {
        SCOPED_TRACE(name);
        EXPECT_LE(asset_report::NearBlackShare(ScreenPicture(name)), limit);
    }
}

TEST(ScreenPictures, PlayerTwoPortraitFacesTheOtherWayWithTheNameUnmirrored) {
    const Surface& p1 = ScreenPicture("form1/p1-g.bmp");
    const Surface& p2 = ScreenPicture("form1/p2-g.bmp");
    const int w = p1.Width();
    int figureMirrored = 0, figureSame = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < w; ++x) {
            figureMirrored += p2.Row(y)[x] == p1.Row(y)[w - 1 - x];
            figureSame += p2.Row(y)[x] == p1.Row(y)[x];
        }
    EXPECT_EQ(figureMirrored, 200 * w);
    EXPECT_LT(figureSame, 200 * w * 3 / 4);
    for (int y = 210; y < p1.Height(); ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(p2.Row(y)[x], p1.Row(y)[x]) << "name row " << y;
}

TEST(ScreenPictures, GreyPortraitsAreGreyAndDarkerThanTheColourOnes) {
    for (const RosterEntry& fighter : Roster) {
        SCOPED_TRACE(fighter.Code);
        const Surface& grey = ScreenPicture(std::string("select/grey-") + fighter.Code + ".bmp");
        const Surface& colour = ScreenPicture(std::string("select/colour-") + fighter.Code + ".bmp");
        int tinted = 0;
        for (uint16_t p : grey.Pixels())
            tinted += std::abs(Red(p) - Blue(p)) > 8 || std::abs(Red(p) - Green(p)) > 8;
        EXPECT_EQ(tinted, 0);
        EXPECT_LT(MeanBrightness(grey), MeanBrightness(colour));
    }
}

TEST(ScreenPictures, GreyedPortraitsKeepTheEdgesAndDetailOfTheirColourTwins) {
    // Dimmed, a portrait must still read: a plain darkening of the colour one loses a tenth of
    // its edges and sinks dark costumes into the backdrop, so the grey one keeps at least as much
    // edge as its colour twin.
    for (const RosterEntry& fighter : Roster) {
        SCOPED_TRACE(fighter.Code);
        const Surface& grey = ScreenPicture(std::string("select/grey-") + fighter.Code + ".bmp");
        const Surface& colour = ScreenPicture(std::string("select/colour-") + fighter.Code + ".bmp");
        EXPECT_GE(asset_report::EdgeDetail(grey), asset_report::EdgeDetail(colour));
    }
}

TEST(ScreenPictures, PortraitsAreLitAndPaintedNotFlat) {
    // A key light, a rim light, hair strands, folds and a painted place behind: each portrait
    // spans dark to bright and carries detail. Flat-lit busts on a plain glow went down to 138 in
    // value range and 5.9 in edge detail on the grid, and to 10.5 in edge detail on the loading card.
    for (const RosterEntry& fighter : Roster) {
        SCOPED_TRACE(fighter.Code);
        const Surface& portrait = ScreenPicture(std::string("select/colour-") + fighter.Code + ".bmp");
        EXPECT_GE(asset_report::ValueRange(portrait), 150);
        EXPECT_GE(asset_report::EdgeDetail(portrait), 10);
        EXPECT_GE(asset_report::EdgeDetail(ScreenPicture(std::string("form1/p1-") + fighter.Code + ".bmp")),
                  11);
    }
}

TEST(ScreenPictures, StatesDifferTheWayTheScreensShowThem) {
    // Markers blink dark, normal, bright; plates go from light wood to dark; dimmed choices are darker.
    for (const char* marker : {"select/1p-", "select/2p-"}) {
        SCOPED_TRACE(marker);
        const std::string m = marker;
        EXPECT_LT(MeanBrightness(ScreenPicture(m + "0.bmp")), MeanBrightness(ScreenPicture(m + "1.bmp")));
        EXPECT_LT(MeanBrightness(ScreenPicture(m + "1.bmp")), MeanBrightness(ScreenPicture(m + "2.bmp")));
    }
    for (const char* item : {"mode", "level", "control", "play", "exit"}) {
        SCOPED_TRACE(item);
        const std::string m = std::string("menu/") + item + "-";
        EXPECT_GT(MeanBrightness(ScreenPicture(m + "0.bmp")), MeanBrightness(ScreenPicture(m + "1.bmp")));
        EXPECT_NE(ScreenPicture(m + "1.bmp").Pixels(), ScreenPicture(m + "2.bmp").Pixels());
    }
    for (const char* choice : {"options/vscom", "options/vsman", "options/normal", "options/hard",
                               "options/keyboard", "options/joystick", "continue/yes", "continue/no"}) {
        SCOPED_TRACE(choice);
        EXPECT_GT(MeanBrightness(ScreenPicture(std::string(choice) + "-lit.bmp")),
                  MeanBrightness(ScreenPicture(std::string(choice) + "-dim.bmp")));
    }
}

TEST(ScreenPictures, DimmedChoicesReadAsNotChosenAndTheMenuHighlightIsLitInGold) {
    // A choice that is not chosen is darker than the chosen one but keeps the wood's colour: grey
    // would read as "unavailable". It must not read as the menu's highlight either, which carries
    // gold letters in a glow on dark wood.
    auto saturation = [](const Surface& s) {
        double sum = 0;
        for (uint16_t p : s.Pixels())
            sum += std::max({Red(p), Green(p), Blue(p)}) - std::min({Red(p), Green(p), Blue(p)});
        return sum / s.Pixels().size();
    };
    auto gold = [](const Surface& s) {
        return std::count_if(s.Pixels().begin(), s.Pixels().end(),
                             [](uint16_t p) { return Red(p) > 200 && Green(p) > 140 && Blue(p) < 110; });
    };
    for (const char* choice :
         {"options/vscom", "options/vsman", "options/normal", "options/hard", "options/keyboard",
          "options/joystick", "options/online", "options/training", "continue/yes", "continue/no"}) {
        SCOPED_TRACE(choice);
        const Surface& dim = ScreenPicture(std::string(choice) + "-dim.bmp");
        EXPECT_GT(saturation(dim), 16) << "greyed out";
        EXPECT_LT(gold(dim), 20);
    }
    for (const char* item : {"mode", "level", "control", "play", "exit"}) {
        SCOPED_TRACE(item);
        const Surface& lit = ScreenPicture(std::string("menu/") + item + "-1.bmp");
        EXPECT_GT(gold(lit), 150);
        EXPECT_GT(saturation(lit), 40);
    }
}

TEST(ScreenPictures, ControlLayoutsLeaveThePanelsBottomBorderUnbroken) {
    // The layout pictures are opaque and reach the panel's bottom edge; below the card they must
    // show the panel itself, border and all.
    const Surface& panel = ScreenPicture("options/panel.bmp");
    const struct {
        const char* Name;
        int X, Y;
    } layouts[] = {{"options/keys-layout.bmp", 20, 164}, {"options/joystick-layout.bmp", 41, 172}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        const Surface& picture = ScreenPicture(layout.Name);
        int differing = 0;
        for (int y = panel.Height() - 20; y < layout.Y + picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                differing += picture.Row(y - layout.Y)[x] != panel.Row(y)[layout.X + x];
        EXPECT_EQ(differing, 0);
    }
}

TEST(ScreenPictures, RunTimeTextIsDrawnAntiAliasedInItsColour) {
    // The countdown digit over a plain field: its edge pixels lie between the field and the
    // letter colour, never outside that line, and there are many of them.
    const uint16_t field = platform::Rgb565(80, 0, 16), yellow = platform::Rgb565(255, 255, 0);
    Surface frame(128, 122);
    frame.FillRect({0, 0, 128, 122}, field);
    const platform::Label digit{"8", yellow, "Angsana New", 64, true, 0, 0, 128, 122, true};
    digit.Paint(frame, 0, 0);
    int full = 0, edge = 0, stray = 0;
    for (uint16_t p : frame.Pixels()) {
        if (p == field) continue;
        if (p == yellow) {
            ++full;
            continue;
        }
        ++edge;
        stray += Blue(p) > Blue(field) || Red(p) < Red(field) || Green(p) < Green(field);
    }
    EXPECT_GT(full, 300);
    EXPECT_GT(edge, 60);
    EXPECT_EQ(stray, 0);
}

TEST(ScreenPictures, ContinuePanelLeavesTheCountdownFieldPlain) {
    const Surface& panel = ScreenPicture("continue/panel.bmp");
    const uint16_t field = panel.Row(82)[146];
    for (int y = 82; y < 82 + 122; ++y)
        for (int x = 146; x < 146 + 128; ++x) ASSERT_EQ(panel.Row(y)[x], field) << x << "," << y;
}

TEST(ScreenPictures, TextComesFromInstalledFontFilesFoundThroughFontconfig) {
    // The families the pictures are drawn with; fontconfig would quietly give another font for
    // one that is not installed, so the file must be that family's own.
    const struct {
        const char* Family;
        const char* FilePart;
    } fonts[] = {{"DejaVu Serif", "DejaVuSerif-Bold"},
                 {"DejaVu Sans", "DejaVuSans-Bold"},
                 {"Kinnari", "Kinnari-Bold"}};
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.Family);
        const std::string file = platform::FindFontFile(font.Family, true);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_NE(file.find(font.FilePart), std::string::npos) << file;
        const platform::TextMask mask = platform::RenderText(font.Family, 24, true, "TALVARA");
        EXPECT_GT(std::count_if(mask.Alpha.begin(), mask.Alpha.end(), [](uint8_t a) { return a > 128; }),
                  100);
    }
}

}  // namespace
}  // namespace talvara
