// The fight's picture files as the game needs them: names, folders, BMP format, least sizes, the
// colour key, and a few things a player sees at once (figures where the cells say, the sky's seam).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fight_measures.h"
#include "frontend/screen_pictures.h"
#include "likeness_measures.h"
#include "stage_measures.h"
#include "platform/bmp_reader.h"
#include "platform/surface.h"

namespace {
using talvara::platform::Rgb565;
using namespace talvara::asset_report;

struct Raw {
    int Width = 0, Height = 0;
    std::vector<std::array<uint8_t, 3>> Pixels;  // r, g, b, top row first
    const std::array<uint8_t, 3>& At(int x, int y) const {
        return Pixels[static_cast<size_t>(y) * Width + x];
    }
    bool Clear(int x, int y) const { return At(x, y) == std::array<uint8_t, 3>{0, 0, 0}; }
    uint16_t Key(int x, int y) const { return Rgb565(At(x, y)[0], At(x, y)[1], At(x, y)[2]); }
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

std::string PathOf(const std::string& folder, const std::string& name) {
    return std::string(TALVARA_PROGRAM_DIR) + "/" + (folder.empty() ? "" : folder + "/") + name;
}

// Reads the file as the uncompressed 24-bit BMP the generator writes, checking that format.
Raw ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Raw raw;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) {
        ADD_FAILURE() << path << ": not an uncompressed 24-bit BMP";
        return raw;
    }
    raw.Width = static_cast<int>(Le(b, 18, 4));
    const auto h = static_cast<int32_t>(Le(b, 22, 4));
    raw.Height = std::abs(h);
    const size_t stride = (static_cast<size_t>(raw.Width) * 3 + 3) / 4 * 4, offset = Le(b, 10, 4);
    if (b.size() < offset + stride * raw.Height) {
        ADD_FAILURE() << path << ": pixel data cut short";
        return {};
    }
    for (int y = 0; y < raw.Height; ++y) {
        const uint8_t* row = b.data() + offset + stride * (h > 0 ? raw.Height - 1 - y : y);
        for (int x = 0; x < raw.Width; ++x)
            raw.Pixels.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return raw;
}

const char* const Codes[] = {"n", "p", "s", "u", "m", "r", "g", "i", "t"};

enum class Kind { Sprite, Layer, Solid };
struct Picture {
    std::string Folder, Name;
    int Width, Height;
    Kind Use;
    int CellWidth = 0, CellHeight = 0, Cells = 0;
};

struct SheetRow {
    const char* Suffix;
    int CellWidth, CellHeight, Cells;
};
const SheetRow Sheets[] = {
    {"-stand.bmp", 140, 190, 4},  {"-walk.bmp", 140, 190, 10},  {"-sit.bmp", 140, 190, 2},
    {"-jump.bmp", 140, 320, 10},  {"-kjump.bmp", 140, 190, 6},  {"-sp.bmp", 140, 190, 10},
    {"-pstand.bmp", 140, 190, 2}, {"-kstand.bmp", 140, 190, 3}, {"-ksit.bmp", 140, 190, 3},
    {"-psit.bmp", 140, 190, 2},   {"-apunch.bmp", 140, 190, 6}, {"-punch.bmp", 140, 190, 2},
    {"-winner.bmp", 140, 190, 2}, {"-loss.bmp", 180, 190, 7},   {"-block.bmp", 140, 190, 1},
    {"-tloss.bmp", 140, 190, 1},
};

std::vector<Picture> AllPictures() {
    std::vector<Picture> all = {
        {"", "time1.bmp", 270, 24, Kind::Layer},      {"", "pause.bmp", 120, 34, Kind::Layer},
        {"", "barra.bmp", 640, 49, Kind::Layer},      {"", "Power.bmp", 274, 15, Kind::Solid},
        {"", "cloud.bmp", 640, 270, Kind::Solid},     {"", "shadow.bmp", 69, 18, Kind::Layer},
        {"", "cenario.bmp", 800, 150, Kind::Solid},   {"", "cenario1.bmp", 800, 150, Kind::Solid},
        {"", "cenario_1.bmp", 800, 150, Kind::Solid},
    };
    for (int i = 2; i <= 6; ++i)
        all.push_back({"", "cenario" + std::to_string(i) + ".bmp", 720, 250, Kind::Layer});
    for (const char* code : Codes) {
        for (const SheetRow& s : Sheets)
            all.push_back({code, code + std::string(s.Suffix), s.CellWidth * s.Cells,
                           std::max(380, s.CellHeight * 2), Kind::Sprite, s.CellWidth, s.CellHeight,
                           s.Cells});
        all.push_back({code, code + std::string("-sp1.bmp"), 100, 60, Kind::Sprite, 100, 30, 1});
        all.push_back({code, code + std::string("-name.bmp"), 152, 44, Kind::Layer});
    }
    return all;
}

// Opaque pixels of one cell (row 0 or 1), with their extent.
struct Ink {
    int Count = 0, Left = 1 << 20, Right = -1, Top = 1 << 20, Bottom = -1;
    double SumX = 0;
    double MeanX() const { return Count ? SumX / Count : 0; }
};
Ink InkOf(const Raw& raw, int x0, int y0, int w, int h) {
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (raw.Key(x0 + x, y0 + y) != 0) {
                ++ink.Count;
                ink.SumX += x;
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

TEST(FightPictures, EveryPictureHasItsNameFolderFormatAndLeastSize) {
    for (const Picture& p : AllPictures()) {
        SCOPED_TRACE(PathOf(p.Folder, p.Name));
        const Raw raw = ReadRaw(PathOf(p.Folder, p.Name));
        EXPECT_GE(raw.Width, p.Width);
        EXPECT_GE(raw.Height, p.Height);
        // The game's own loader reads it too.
        const auto surface = talvara::platform::LoadBmpFile(PathOf(p.Folder, p.Name));
        EXPECT_EQ(surface.Width(), raw.Width);
    }
}

TEST(FightPictures, NothingButTheBackgroundFallsOnTheColourKey) {
    // A colour that is not black but truncates to 0 in 16 bits would punch a hole in a figure or a
    // solid layer; solid layers may not have black at all.
    for (const Picture& p : AllPictures()) {
        SCOPED_TRACE(PathOf(p.Folder, p.Name));
        const Raw raw = ReadRaw(PathOf(p.Folder, p.Name));
        int strays = 0, holes = 0;
        for (int y = 0; y < raw.Height; ++y)
            for (int x = 0; x < raw.Width; ++x) {
                if (!raw.Clear(x, y) && raw.Key(x, y) == 0) ++strays;
                if (raw.Key(x, y) == 0) ++holes;
            }
        EXPECT_EQ(strays, 0);
        if (p.Use == Kind::Solid) {
            EXPECT_EQ(holes, 0);
        }
    }
}

TEST(FightPictures, EveryCellHoldsAFigureOnClearGroundFacingItsPlayer) {
    for (const Picture& p : AllPictures()) {
        if (p.Use != Kind::Sprite) continue;
        SCOPED_TRACE(PathOf(p.Folder, p.Name));
        const Raw raw = ReadRaw(PathOf(p.Folder, p.Name));
        for (int c = 0; c < p.Cells; ++c) {
            const int x0 = c * p.CellWidth;
            for (int row = 0; row < 2; ++row) {
                const int y0 = row * p.CellHeight;
                SCOPED_TRACE("cell " + std::to_string(c) + " row " + std::to_string(row));
                EXPECT_TRUE(raw.Clear(x0, y0) && raw.Clear(x0 + p.CellWidth - 1, y0));
                EXPECT_GT(InkOf(raw, x0, y0, p.CellWidth, p.CellHeight).Count,
                          p.CellHeight > 30 ? 1500 : 300);
            }
            // Row 1 is the figure turned round: its weight lies on the other side of the cell.
            const Ink right = InkOf(raw, x0, 0, p.CellWidth, p.CellHeight);
            const Ink left = InkOf(raw, x0, p.CellHeight, p.CellWidth, p.CellHeight);
            if (p.CellWidth == 140) {
                EXPECT_NEAR(right.MeanX() + left.MeanX(), 139, 3);
            }
        }
    }
}

TEST(FightPictures, NoFigureIsCutByItsCellsEdge) {
    // Ink on a cell's outermost row or column means the drawing ran past it and was cut: a foot
    // lopped off, a body lying flat along the bottom. Figures meet the ground on the floor line,
    // row 187 of a cell (317 of a tall jump cell), their outline spilling at most to row 188; the
    // last row stays clear as well, so a pose on the ground needs no exception. Projectiles too.
    int cut = 0;
    for (const Picture& p : AllPictures()) {
        if (p.Use != Kind::Sprite) continue;
        const Raw raw = ReadRaw(PathOf(p.Folder, p.Name));
        for (int c = 0; c < p.Cells; ++c)
            for (int row = 0; row < 2; ++row) {
                const int x0 = c * p.CellWidth, y0 = row * p.CellHeight;
                const Ink ink = InkOf(raw, x0, y0, p.CellWidth, p.CellHeight);
                if (ink.Left > 0 && ink.Top > 0 && ink.Right < p.CellWidth - 1 &&
                    ink.Bottom < p.CellHeight - 1)
                    continue;
                ++cut;
                ADD_FAILURE() << p.Name << " cell " << c << " row " << row << " touches its edge (ink "
                              << ink.Left << ".." << ink.Right << " x " << ink.Top << ".." << ink.Bottom
                              << ")";
            }
    }
    EXPECT_EQ(cut, 0);
}

TEST(FightPictures, TheWalkMovesOnInEveryCell) {
    // A loop in which two neighbouring cells are near copies stalls for a frame: it hitches. Every
    // step from a cell to the next changes at least half as much of the figure as an average step.
    for (const char* code : Codes) {
        const std::string c = code;
        const Raw walk = ReadRaw(PathOf(c, c + "-walk.bmp"));
        std::array<int, 10> changed{};
        for (int cell = 0; cell < 10; ++cell)
            for (int y = 0; y < 190; ++y)
                for (int x = 0; x < 140; ++x)
                    changed[cell] +=
                        (walk.Key(cell * 140 + x, y) != 0) != (walk.Key((cell + 1) % 10 * 140 + x, y) != 0);
        int total = 0;
        for (int n : changed) total += n;
        for (int cell = 0; cell < 10; ++cell)
            EXPECT_GE(changed[cell] * 10 * 2, total)
                << c << " walk cells " << cell << " and " << (cell + 1) % 10;
    }
}

TEST(FightPictures, OnlyTheHitReactionsCarryTheSparkAndItStaysAtOneContactPoint) {
    // The get-up wraps round to the knock-down's cell 0 for its last pass, so a burst there would
    // flash as the fighter stands up; the burst belongs to the reaction cells and the flight.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const std::string c = code;
        const auto hit = talvara::platform::LoadBmpFile(PathOf(c, c + "-punch.bmp"));
        const auto fall = talvara::platform::LoadBmpFile(PathOf(c, c + "-apunch.bmp"));
        for (int row = 0; row < 2; ++row) {
            EXPECT_GT(SparkPixels(StandardCell(hit, 0, row)), 40);
            EXPECT_GT(SparkPixels(StandardCell(hit, 1, row)), 40);
            EXPECT_GT(SparkPixels(StandardCell(fall, 1, row)), 40);
            for (int cell : {0, 2, 3, 4, 5}) EXPECT_EQ(SparkPixels(StandardCell(fall, cell, row)), 0) << cell;
            // A stagger shows cell 0 then cell 1: the burst must not jump from face to belly.
            const Point a = SparkCentre(StandardCell(hit, 0, row)), b = SparkCentre(StandardCell(hit, 1, row));
            EXPECT_LE(std::hypot(a.X - b.X, a.Y - b.Y), 2.0);
        }
        for (const char* suffix : {"-stand.bmp", "-walk.bmp", "-pstand.bmp", "-kstand.bmp", "-block.bmp"}) {
            const auto sheet = talvara::platform::LoadBmpFile(PathOf(c, c + suffix));
            for (int cell = 0; cell * 140 < sheet.Width(); ++cell)
                for (int row = 0; row < 2; ++row)
                    EXPECT_EQ(SparkPixels(StandardCell(sheet, cell, row)), 0) << suffix << " " << cell;
        }
    }
}

TEST(FightPictures, BodiesMeetWhereTheRulesPutTheFight) {
    // A walk stops with the cells' left edges 10 px apart; punches land below 25 and kicks below
    // 30. Two stances must stay clear of each other at 10, and a blow's hit cell must reach the
    // other body at about the distances it lands from, without sinking far into it at the closest.
    // Fighters differ in height, so a fist at one's chin meets another's brow: each attacker's
    // reach is judged by its typical opponent (the median), its sinking by the worst.
    for (const char* a : Codes) {
        SCOPED_TRACE(a);
        const auto standA = talvara::platform::LoadBmpFile(PathOf(a, std::string(a) + "-stand.bmp"));
        const auto walkA = talvara::platform::LoadBmpFile(PathOf(a, std::string(a) + "-walk.bmp"));
        const auto punch = talvara::platform::LoadBmpFile(PathOf(a, std::string(a) + "-pstand.bmp"));
        const auto kick = talvara::platform::LoadBmpFile(PathOf(a, std::string(a) + "-kstand.bmp"));
        std::vector<int> fists, feet;
        for (const char* b : Codes) {
            SCOPED_TRACE(b);
            const auto standB = talvara::platform::LoadBmpFile(PathOf(b, std::string(b) + "-stand.bmp"));
            const CellRef defender = StandardCell(standB, 1, 1);
            for (int cell = 0; cell < 4; ++cell) {
                EXPECT_LE(ContactReach(StandardCell(standA, cell, 0), StandardCell(standB, cell, 1)), 10) << cell;
                EXPECT_LT(OverlapShare(StandardCell(standA, cell, 0), StandardCell(standB, cell, 1), 10), 0.01);
            }
            for (int cell = 0; cell < 10; ++cell)
                EXPECT_LE(ContactReach(StandardCell(walkA, cell, 0), defender), 16) << cell;
            fists.push_back(ContactReach(StandardCell(punch, 1, 0), defender));
            feet.push_back(ContactReach(StandardCell(kick, 2, 0), defender));
        }
        std::sort(fists.begin(), fists.end());
        std::sort(feet.begin(), feet.end());
        EXPECT_GE(fists[fists.size() / 2], 18);
        EXPECT_GE(feet[feet.size() / 2], 18);
        EXPECT_LE(fists.back(), 40);
        EXPECT_LE(feet.back(), 45);
    }
}

TEST(FightPictures, AttacksWindUpAndStreakThroughTheirHitCell) {
    // At 60 passes a second a punch is on screen for 4 to 6 passes: the wind-up must change the
    // silhouette and the hit cell must carry a motion streak.
    auto streak = [](const talvara::platform::Surface& sheet, int cell) {
        int n = 0;
        for (int y = 0; y < 190; ++y)
            for (int x = 0; x < 140; ++x) n += sheet.Row(y)[cell * 140 + x] == Rgb565(226, 236, 255);
        return n;
    };
    auto changed = [](const talvara::platform::Surface& a, int cellA, const talvara::platform::Surface& b) {
        int either = 0, differ = 0;
        for (int y = 0; y < 190; ++y)
            for (int x = 0; x < 140; ++x) {
                const bool p = a.Row(y)[cellA * 140 + x] != 0, q = b.Row(y)[x] != 0;
                either += p || q;
                differ += p != q;
            }
        return static_cast<double>(differ) / either;
    };
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const std::string c = code;
        const auto stand = talvara::platform::LoadBmpFile(PathOf(c, c + "-stand.bmp"));
        const auto punch = talvara::platform::LoadBmpFile(PathOf(c, c + "-pstand.bmp"));
        const auto kick = talvara::platform::LoadBmpFile(PathOf(c, c + "-kstand.bmp"));
        // A pale highlight may fall on the streak's 16-bit colour now and then; the streak itself
        // is a solid band.
        EXPECT_GT(streak(punch, 1), 45);
        EXPECT_GT(streak(kick, 2), 60);
        EXPECT_LT(streak(punch, 0) + streak(kick, 0) + streak(stand, 0), 20);
        EXPECT_GT(changed(punch, 0, stand), 0.2);
        EXPECT_GT(changed(kick, 0, stand), 0.2);
    }
}

TEST(FightPictures, EachBodyTypeWalksItsOwnGaitOnPlantedFeet) {
    // The fighter moves 4 px a walk cell; the foot on the ground moves back by as much in the cell.
    std::vector<WalkFeet> feet;
    for (const char* code : Codes) {
        const auto walk = talvara::platform::LoadBmpFile(PathOf(code, std::string(code) + "-walk.bmp"));
        feet.push_back(PlantedFootSlip(walk, 10, 4));
        EXPECT_LE(feet.back().Mean(), 1.5) << code;
        EXPECT_LE(feet.back().Max(), 4.0) << code;
    }
    // Velodar is of the standard build, Corvane lithe, Dravet heavy.
    auto apart = [&](int a, int b) {
        double d = 0;
        for (int c = 0; c < 10; ++c) d += std::abs(feet[a].GroundX[c] - feet[b].GroundX[c]) / 10;
        return d;
    };
    EXPECT_GT(apart(0, 1), 3.0);
    EXPECT_GT(apart(0, 3), 3.0);
    EXPECT_GT(apart(1, 3), 3.0);
}

TEST(FightPictures, FiguresWearTheirPortraitsColoursAndShowAFace) {
    // The figure on the stage is the person on the selection screen: the portrait's chest colours
    // and the figure's own lie close in L*a*b* (a coat of another colour alone puts them 60 apart),
    // and the head carries eyes, brows and a mouth on its skin.
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const auto stand = talvara::platform::LoadBmpFile(PathOf(code, std::string(code) + "-stand.bmp"));
        const auto& portrait = talvara::ScreenPicture(std::string("select/colour-") + code + ".bmp");
        const CellRef cell = StandardCell(stand, 0, 0);
        EXPECT_LE(PaletteDistance(PortraitCostume(portrait), FigureColours(cell)), 25);
        EXPECT_GE(FaceMarks(cell, PortraitSkin(portrait), 36), 10);
    }
}

TEST(FightPictures, CellsShowWhatTheirStateDoes) {
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        const std::string c = code;
        // Standing on the floor: feet at the cell's bottom, the body where the floor shadow lies.
        const Raw stand = ReadRaw(PathOf(c, c + "-stand.bmp"));
        const Ink idle = InkOf(stand, 0, 0, 140, 190);
        EXPECT_GE(idle.Bottom, 180);
        EXPECT_NEAR(idle.MeanX(), 13 + 34, 14);
        // The straight jump lands on the bottom of the tall cell and clears the projectile's
        // path (rows 190 to 219 of the tall cell) at its top.
        const Raw jump = ReadRaw(PathOf(c, c + "-jump.bmp"));
        for (int cell : {0, 9}) EXPECT_GE(InkOf(jump, cell * 140, 0, 140, 320).Bottom, 305);
        for (int cell = 3; cell <= 6; ++cell) EXPECT_LT(InkOf(jump, cell * 140, 0, 140, 320).Bottom, 190);
        // The crouch is drawn from cell 1, well below the standing height.
        const Raw sit = ReadRaw(PathOf(c, c + "-sit.bmp"));
        EXPECT_GT(InkOf(sit, 140, 0, 140, 190).Top, idle.Top + 30);
        // Knocked out ends lying: wide and low.
        const Raw loss = ReadRaw(PathOf(c, c + "-loss.bmp"));
        for (int row = 0; row < 2; ++row) {
            const Ink lying = InkOf(loss, 6 * 180, row * 190, 180, 190);
            EXPECT_GT(lying.Right - lying.Left, 2 * (lying.Bottom - lying.Top));
            EXPECT_GT(lying.Left, 0);
            EXPECT_LT(lying.Right, 179);
        }
    }
}

TEST(FightPictures, SkyEdgesMeetAndTheBackdropsHorizonIsHiddenByTheGround) {
    const Raw sky = ReadRaw(PathOf("", "cloud.bmp"));
    double seam = 0, inner = 0;
    for (int y = 0; y < sky.Height; ++y)
        for (int ch = 0; ch < 3; ++ch) {
            seam += std::abs(sky.At(0, y)[ch] - sky.At(639, y)[ch]);
            inner += std::abs(sky.At(320, y)[ch] - sky.At(319, y)[ch]);
        }
    EXPECT_LE(seam, inner * 2 + 270 * 3 * 2) << "the sky's left and right edges do not meet";
    for (int i = 2; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const Raw backdrop = ReadRaw(PathOf("", "cenario" + std::to_string(i) + ".bmp"));
        // The sky shows through the top, and the scenery is solid down to the ground's top edge.
        EXPECT_GT(InkOf(backdrop, 0, 0, 720, 60).Count, 0);
        EXPECT_LT(InkOf(backdrop, 0, 0, 720, 30).Count, 720 * 30 / 2);
        EXPECT_EQ(InkOf(backdrop, 0, 200, 720, 50).Count, 720 * 50);
    }
}

TEST(FightPictures, HudDigitsAndShadowAreDrawnWhereTheGameReadsThem) {
    const Raw digits = ReadRaw(PathOf("", "time1.bmp"));
    std::vector<std::vector<uint16_t>> glyphs;
    for (int d = 0; d < 10; ++d) {
        EXPECT_GT(InkOf(digits, 27 * d, 2, 27, 22).Count, 60) << d;
        std::vector<uint16_t> g;
        for (int y = 2; y < 24; ++y)
            for (int x = 0; x < 27; ++x) g.push_back(digits.Key(27 * d + x, y) != 0);
        glyphs.push_back(g);
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) EXPECT_NE(glyphs[a], glyphs[b]) << a << " and " << b;
    // The tens digit is drawn at x 295 and the ones at 318: the two glyphs sit together as one
    // number, never a wide gap apart.
    for (int tens = 0; tens < 10; ++tens)
        for (int ones = 0; ones < 10; ++ones) {
            const Ink left = InkOf(digits, 27 * tens, 2, 27, 22), right = InkOf(digits, 27 * ones, 2, 27, 22);
            EXPECT_LE(318 + right.Left - (295 + left.Right) - 1, 3) << tens << ones;
        }

    const Raw shadow = ReadRaw(PathOf("", "shadow.bmp"));
    EXPECT_TRUE(shadow.Clear(0, 0) && shadow.Clear(68, 17) && shadow.Clear(0, 17) && shadow.Clear(68, 0));
    const auto& middle = shadow.At(34, 9);
    EXPECT_NE(shadow.Key(34, 9), 0);
    EXPECT_LT(middle[0], 96);  // a dark grey, not a colour
    EXPECT_LE(std::abs(middle[0] - middle[1]), 8);
    // The bar's two power slots are filled where the damage strip is drawn over them.
    const Raw bar = ReadRaw(PathOf("", "barra.bmp"));
    EXPECT_EQ(InkOf(bar, 19, 16, 274, 15).Count, 274 * 15);
    EXPECT_EQ(InkOf(bar, 347, 16, 274, 15).Count, 274 * 15);
}

TEST(FightPictures, NoTwoFightersShareAPalette) {
    // Colour histograms of each fighter's stand cells, in coarse bins; any two must differ in a
    // good part of their colour.
    std::vector<std::vector<double>> histograms;
    for (const char* code : Codes) {
        const Raw stand = ReadRaw(PathOf(code, std::string(code) + "-stand.bmp"));
        std::vector<double> h(512, 0);
        double total = 0;
        for (int y = 0; y < 190; ++y)
            for (int x = 0; x < 560; ++x)
                if (!stand.Clear(x, y)) {
                    const auto& p = stand.At(x, y);
                    h[(p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5)] += 1;
                    ++total;
                }
        for (double& v : h) v /= total;
        histograms.push_back(h);
    }
    for (size_t a = 0; a < histograms.size(); ++a)
        for (size_t b = a + 1; b < histograms.size(); ++b) {
            double distance = 0;
            for (size_t i = 0; i < 512; ++i) distance += std::abs(histograms[a][i] - histograms[b][i]);
            EXPECT_GT(distance, 0.6) << Codes[a] << " and " << Codes[b] << " look alike";
        }
}

TEST(FightPictures, StagesShareANeutralFloorAndMeetItWithoutASeam) {
    // The floor with grass lay under the forest, the temple and the volcano alike; now no floor is
    // plainly green, and where a floor's far edge meets its backdrop (y 330) no row jumps in colour.
    for (const char* ground : {"cenario.bmp", "cenario1.bmp", "cenario_1.bmp"})
        EXPECT_LT(GreenShare(talvara::platform::LoadBmpFile(PathOf("", ground))), 0.01) << ground;
    const std::pair<const char*, const char*> stages[] = {{"cenario1.bmp", "cenario2.bmp"},
                                                          {"cenario1.bmp", "cenario3.bmp"},
                                                          {"cenario.bmp", "cenario4.bmp"},
                                                          {"cenario1.bmp", "cenario5.bmp"},
                                                          {"cenario_1.bmp", "cenario6.bmp"}};
    for (const auto& [ground, backdrop] : stages)
        EXPECT_LE(LargestRowStep(ComposeStage(TALVARA_PROGRAM_DIR, ground, backdrop), 320, 340), 25) << backdrop;
}

// Each stage as the fight draws it, with the limits its scenery now keeps.
const struct {
    const char* Ground;
    const char* Backdrop;
    double MostAlike;  // correlation of its two most alike stretches
    double MostLost;   // share of a fighter's outline that melts into it
} FightStages[] = {{"cenario1.bmp", "cenario2.bmp", 0.62, 0.01},
                   {"cenario1.bmp", "cenario3.bmp", 0.56, 0.01},
                   {"cenario.bmp", "cenario4.bmp", 0.80, 0.06},
                   {"cenario1.bmp", "cenario5.bmp", 0.40, 0.015},
                   {"cenario_1.bmp", "cenario6.bmp", 0.81, 0.045}};

TEST(FightPictures, StageSceneryIsNotOneDrawingRepeated) {
    // One tree drawn again at even gaps made two stretches of the forest (and the temple's pines)
    // correlate at 0.93 and 0.97, and the desert's copied columns and palms at 0.97; scenery of
    // several kinds, sizes and depths keeps every two apart.
    for (const auto& stage : FightStages) {
        const RepeatedWindows twins =
            MostAlikeWindows(ComposeStage(TALVARA_PROGRAM_DIR, stage.Ground, stage.Backdrop), 150, 290);
        EXPECT_LE(twins.Likeness, stage.MostAlike) << stage.Backdrop << " at x " << twins.Left << " and " << twins.Right;
    }
}

TEST(FightPictures, EveryFighterKeepsItsOutlineOnEveryStage) {
    // The volcano's night once left a dark-red fighter's outline within 12 L* of the rocks behind
    // it for 17% of its length; a stage lit where the fighters stand keeps every outline readable.
    for (const auto& stage : FightStages) {
        const talvara::platform::Surface frame = ComposeStage(TALVARA_PROGRAM_DIR, stage.Ground, stage.Backdrop);
        for (const char* code : Codes) {
            const std::string sheet = std::string(TALVARA_PROGRAM_DIR) + "/" + code + "/" + code + "-stand.bmp";
            EXPECT_LE(ContrastAgainst(frame, talvara::platform::LoadBmpFile(sheet)).LostShare, stage.MostLost)
                << code << " on " << stage.Backdrop;
        }
    }
}
}  // namespace
