/*
 * Prints a text report that measures the fighters' sprite sheets and the stage images under a
 * directory, one section after another. ReportFightArt runs the sections in a fixed order and
 * hands every section but the stage one a single Sheets cache, so each fighter's BMP is read once
 * however many sections measure it. Each section loops over the fighter codes, cuts standard cells
 * out of the sheets, and prints measures from the included measure headers, often with a worst or
 * least value over all fighters or pairs. The stage section loads its own images, and the screen
 * figures section runs last.
 */
#include "art_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "fight_measures.h"
#include "figure_measures.h"
#include "frontend/screen_pictures.h"
#include "likeness_measures.h"
#include "motion_measures.h"
#include "platform/bmp_reader.h"
#include "screen_measures.h"
#include "stage_measures.h"

namespace talvara::asset_report {
namespace {
// Holds the nine fighter codes. Each names a folder under the report's directory and is the first
// letter of the sheet file names inside it.
constexpr char Codes[] = {'n', 'p', 's', 'u', 'm', 'r', 'g', 'i', 't'};
// The head and whatever it wears, from the figure's top.
constexpr int FaceRows = 36;
// Where the backdrops' trees stand on the screen, from their crowns to the top of the temple's wall.
constexpr int TreeRowsTop = 150, TreeRowsBottom = 290;

// Keeps loaded sheets by file name for the whole report and never drops one.
struct Sheets {
    std::map<std::string, platform::Surface> Of;
    // For code 'n' and suffix "-stand.bmp", loads dir/n/n-stand.bmp on the first call and returns
    // the cached surface after that. The key leaves out dir, so one Sheets serves a single
    // directory. Inserting into a std::map keeps references handed out earlier valid.
    const platform::Surface& Get(const std::string& dir, char code, const std::string& suffix) {
        const std::string name = std::string(1, code) + suffix;
        auto it = Of.find(name);
        if (it == Of.end()) it = Of.emplace(name, platform::LoadBmpFile(dir + "/" + code + "/" + name)).first;
        return it->second;
    }
};

// Pairs every fighter with every fighter, itself included, which makes 81 pairs. Player 1's stand
// cell 0 in row 0 faces player 2's cell 1 in row 1. It keeps the worst overlaps and the widest
// standing reach, plus the shortest reach of a's punch hit cell 1 and kick hit cell 2 against b's
// stand.
void ReportBodies(const std::string& dir, Sheets& sheets) {
    std::printf("Fighters against each other (player 1 row 0 at x 0, player 2 row 1 at the reach)\n");
    double worst10 = 0, worst25 = 0;
    // Sentinels for the maximum and the two minimums taken in the loop.
    int standReach = -1000, punchShort = 1000, kickShort = 1000;
    for (char a : Codes)
        for (char b : Codes) {
            const CellRef one = StandardCell(sheets.Get(dir, a, "-stand.bmp"), 0, 0);
            const CellRef two = StandardCell(sheets.Get(dir, b, "-stand.bmp"), 1, 1);
            worst10 = std::max(worst10, OverlapShare(one, two, 10));
            worst25 = std::max(worst25, OverlapShare(one, two, 25));
            standReach = std::max(standReach, ContactReach(one, two));
            punchShort = std::min(punchShort, ContactReach(StandardCell(sheets.Get(dir, a, "-pstand.bmp"), 1, 0), two));
            kickShort = std::min(kickShort, ContactReach(StandardCell(sheets.Get(dir, a, "-kstand.bmp"), 2, 0), two));
        }
    // Recomputes one named pair's standing overlap as a percentage, for the two pairs the report
    // prints by name.
    const auto pair = [&](char a, char b, int reach) {
        return 100 * OverlapShare(StandardCell(sheets.Get(dir, a, "-stand.bmp"), 0, 0),
                                  StandardCell(sheets.Get(dir, b, "-stand.bmp"), 1, 1), reach);
    };
    std::printf("  stand against stand, opaque overlap of the smaller figure: worst pair %.0f%% at 10 px, %.0f%% at 25 px\n",
                100 * worst10, 100 * worst25);
    std::printf("    n against u: %.0f%% at 10, %.0f%% at 25; m against r: %.0f%% at 10, %.0f%% at 25\n", pair('n', 'u', 10),
                pair('n', 'u', 25), pair('m', 'r', 10), pair('m', 'r', 25));
    std::printf("  contact reach (largest distance at which the figures touch): stand %d (at most 10 stays clear\n"
                "  of a walk's closest stop), punch's hit cell at least %d (lands below 25), kick's at least %d\n"
                "  (lands below 30)\n",
                standReach, punchShort, kickShort);
}

// Counts spark pixels in cells meant to have none, and measures how far the spark moves between
// the two reaction cells, over all fighters and both rows.
void ReportSparks(const std::string& dir, Sheets& sheets) {
    std::printf("Hit spark\n");
    int stray = 0;
    double drift = 0;
    for (char code : Codes) {
        const platform::Surface& fall = sheets.Get(dir, code, "-apunch.bmp");
        // Uses cells 0, 3, 4 and 5 of the knock-down sheet, which are the get-up cells the printed
        // heading names.
        for (int cell : {0, 3, 4, 5})
            for (int row = 0; row < 2; ++row) stray += SparkPixels(StandardCell(fall, cell, row));
        for (const char* suffix : {"-stand.bmp", "-walk.bmp", "-pstand.bmp", "-kstand.bmp", "-block.bmp"}) {
            const platform::Surface& sheet = sheets.Get(dir, code, suffix);
            // Cells are 140 px wide. A 560 px sheet gives cells 0 to 3, and a partial last cell
            // still counts, because only its start must lie inside the width.
            for (int cell = 0; cell * 140 < sheet.Width(); ++cell)
                for (int row = 0; row < 2; ++row) stray += SparkPixels(StandardCell(sheet, cell, row));
        }
        const platform::Surface& hit = sheets.Get(dir, code, "-punch.bmp");
        for (int row = 0; row < 2; ++row) {
            // Drift is the straight-line distance between the spark centres of reaction cells 0
            // and 1, kept at its worst over fighters and rows.
            const Point a = SparkCentre(StandardCell(hit, 0, row)), b = SparkCentre(StandardCell(hit, 1, row));
            drift = std::max(drift, std::hypot(a.X - b.X, a.Y - b.Y));
        }
    }
    std::printf("  spark pixels in the knock-down's get-up cells (0, 3, 4, 5) and in stands, walks, attacks and\n"
                "  guards, all fighters: %d\n",
                stray);
    std::printf("  the spark's centre from reaction cell 0 to cell 1: worst %.1f px\n", drift);
}

void ReportWalks(const std::string& dir, Sheets& sheets) {
    std::printf("Walks (2 px a pass, 2 passes a cell: the fighter advances 4 px a cell)\n");
    std::map<char, WalkFeet> feet;
    for (char code : Codes) {
        // Measures one walk sheet per fighter. Its GroundX holds a ground position for each cell,
        // and the pair loop below reads ten of them.
        feet[code] = PlantedFootSlip(sheets.Get(dir, code, "-walk.bmp"), 10, 4);
        std::printf("  %c: planted foot's slip in the world %.1f px a cell on average, %.1f at most\n", code,
                    feet[code].Mean(), feet[code].Max());
    }
    double least = 1e9;
    for (char a : Codes)
        for (char b : Codes) {
            // Takes each unordered pair once, 36 in all, and skips a fighter against itself.
            if (a >= b) continue;
            double d = 0;
            // Adding each cell's gap divided by 10 gives the mean gap over the ten cells. For
            // example, gaps of 2 and 4 in alternate cells average 3. The least mean over all pairs
            // is printed.
            for (int c = 0; c < 10; ++c) d += std::abs(feet[a].GroundX[c] - feet[b].GroundX[c]) / 10;
            least = std::min(least, d);
        }
    std::printf("  the closest two fighters' feet on the ground differ by %.1f px a cell on average\n", least);
}

// Prints one table row per fighter, all from row 0. Wind-ups and chambers are compared with the
// cell before them, and reaches are FrontOf differences. Jump heights are ratios to the stand's
// ink height, so 0.80 is a figure a fifth shorter than standing.
void ReportMotion(const std::string& dir, Sheets& sheets) {
    std::printf("Moves cell to cell (row 0; change: share of the two silhouettes' pixels only one covers)\n");
    std::printf("  code  punch: wind-up/stand, hit reach past wind-up, streak length/bow | kick: wind-up/stand,\n"
                "        chamber/wind-up, hit reach past chamber, streak length/bow | jump: squash, stretch, ball\n"
                "        (ink height against the stand's) | head snap: reaction cell 0/stand\n");
    for (char code : Codes) {
        const CellRef stand = StandardCell(sheets.Get(dir, code, "-stand.bmp"), 0, 0);
        const platform::Surface& punch = sheets.Get(dir, code, "-pstand.bmp");
        const platform::Surface& kick = sheets.Get(dir, code, "-kstand.bmp");
        const platform::Surface& jump = sheets.Get(dir, code, "-jump.bmp");
        const Streak fist = StreakOf(StandardCell(punch, 1, 0)), foot = StreakOf(StandardCell(kick, 2, 0));
        const double height = InkHeight(stand);
        std::printf("  %c     %3.0f%% %+4d px %3.0f/%2.0f | %3.0f%% %3.0f%% %+4d px %3.0f/%2.0f | %.2f %.2f %.2f | %3.0f%%\n", code,
                    100 * SilhouetteChange(StandardCell(punch, 0, 0), stand),
                    FrontOf(StandardCell(punch, 1, 0)) - FrontOf(StandardCell(punch, 0, 0)), fist.Length, fist.Bow,
                    100 * SilhouetteChange(StandardCell(kick, 0, 0), stand),
                    100 * SilhouetteChange(StandardCell(kick, 1, 0), StandardCell(kick, 0, 0)),
                    FrontOf(StandardCell(kick, 2, 0)) - FrontOf(StandardCell(kick, 1, 0)), foot.Length, foot.Bow,
                    InkHeight(StandardCell(jump, 0, 0)) / height, InkHeight(StandardCell(jump, 1, 0)) / height,
                    InkHeight(StandardCell(jump, 4, 0)) / height,
                    100 * SilhouetteChange(StandardCell(sheets.Get(dir, code, "-punch.bmp"), 0, 0), stand));
    }
}

// Each hit cell's streak in both facings: a clean crescent fills most of its hull and is thickest
// at the fist or foot.
void ReportStreakShapes(const std::string& dir, Sheets& sheets) {
    // Pairs a hit move's sheet suffix with the cell where its hit is drawn.
    struct HitCell {
        const char* Suffix;
        int Cell;
    };
    const HitCell cells[] = {{"-pstand.bmp", 1}, {"-kstand.bmp", 2}, {"-psit.bmp", 1}, {"-ksit.bmp", 2}, {"-kjump.bmp", 3}};
    std::printf("Streaks (solidity: pixels over convex hull; taper: front third over back third; pieces), rows 0 and 1\n");
    std::printf("  code  punch            kick             crouch punch     crouch kick      jump kick\n");
    // Tracks the lowest solidity and taper across every fighter, move and row, which is 90 shapes.
    double least = 1e9, leastTaper = 1e9;
    for (char code : Codes) {
        std::printf("  %c    ", code);
        for (const HitCell& hit : cells) {
            const platform::Surface& sheet = sheets.Get(dir, code, hit.Suffix);
            for (int row = 0; row < 2; ++row) {
                // Row 1 faces left: its streak's front is measured on the mirrored cell's terms.
                const StreakShape shape = StreakShapeOf(StandardCell(sheet, hit.Cell, row), row == 1);
                std::printf(" %.2f/%.1f/%d", shape.Solidity, shape.Taper, shape.Pieces);
                least = std::min(least, shape.Solidity);
                leastTaper = std::min(leastTaper, shape.Taper);
            }
            std::printf(" |");
        }
        std::printf("\n");
    }
    std::printf("  least solidity %.2f, least taper %.2f\n", least, leastTaper);
}

// Compares each fighter's stand cell 0 with its selection-screen colour portrait, then measures
// the lighting inside the cell itself.
void ReportLikeness(const std::string& dir, Sheets& sheets) {
    std::printf("Figures beside their portraits (stand cell 0)\n");
    std::printf("  costume: CIE L*a*b* distance between the portrait's chest colours and the figure's upper body, both ways;\n"
                "  face: marks on the skin of the figure's top %d rows (eyes, brows, lids, mouth), the skin showing\n"
                "  there, and the skin's L* less that of the darkest tenth of the marks\n",
                FaceRows);
    for (char code : Codes) {
        const CellRef cell = StandardCell(sheets.Get(dir, code, "-stand.bmp"), 0, 0);
        // The portrait for code 'n' is select/colour-n.bmp. Its skin colour feeds all three face
        // measures.
        const platform::Surface& portrait = ScreenPicture(std::string("select/colour-") + code + ".bmp");
        std::printf("  %c: costume %5.1f, face %3d, face skin %3d px, face contrast %4.1f L*\n", code,
                    PaletteDistance(PortraitCostume(portrait), FigureColours(cell)),
                    FaceMarks(cell, PortraitSkin(portrait), FaceRows), FaceSkin(cell, PortraitSkin(portrait), FaceRows),
                    FaceContrast(cell, PortraitSkin(portrait), FaceRows));
    }
    std::printf("  values: the luma spread inside the figure's ink (90th less 10th percentile); back light: rows whose\n"
                "  first pixel inside the right edge's ink is 12 luma lighter than the pixel 3 further in\n");
    for (char code : Codes) {
        const CellRef cell = StandardCell(sheets.Get(dir, code, "-stand.bmp"), 0, 0);
        std::printf("  %c: values %3.0f, back light on %3.0f%% of the rows' far edges\n", code, ValueSpread(cell),
                    100 * RimLightShare(cell));
    }
}

// Measures the ground images alone, then five ground and backdrop pairs composed as a fight's
// first pass. Each stage is composed afresh in each of its three loops.
void ReportStages(const std::string& dir) {
    std::printf("Stages (first pass of a fight: sky, backdrop, ground)\n");
    for (const char* ground : {"cenario.bmp", "cenario1.bmp", "cenario_1.bmp"})
        std::printf("  %-14s green %.0f%%\n", ground, 100 * GreenShare(platform::LoadBmpFile(dir + "/" + ground)));
    const std::pair<const char*, const char*> stages[] = {{"cenario1.bmp", "cenario2.bmp"},
                                                          {"cenario1.bmp", "cenario3.bmp"},
                                                          {"cenario.bmp", "cenario4.bmp"},
                                                          {"cenario1.bmp", "cenario5.bmp"},
                                                          {"cenario_1.bmp", "cenario6.bmp"}};
    for (const auto& [ground, backdrop] : stages) {
        const platform::Surface frame = ComposeStage(dir, ground, backdrop);
        std::printf("  %-13s on %-14s largest row step below the sky (y 250 to 345): %3.0f, where the floor meets\n"
                    "                                 the backdrop (y 320 to 340): %3.0f\n",
                    backdrop, ground, LargestRowStep(frame, 250, 345), LargestRowStep(frame, 320, 340));
    }
    std::printf("  the two most alike windows, 48 px wide, of rows %d to %d (backdrop and sky as first drawn):\n",
                TreeRowsTop, TreeRowsBottom);
    for (const auto& [ground, backdrop] : stages) {
        const RepeatedWindows twins = MostAlikeWindows(ComposeStage(dir, ground, backdrop), TreeRowsTop, TreeRowsBottom);
        std::printf("    %-13s correlation %.2f, at x %d and %d\n", backdrop, twins.Likeness, twins.Left, twins.Right);
    }
    std::printf("  the fighters against each stage (stand cell at five places along the fighters' line): share of\n"
                "  outline pixels less than %.0f L* from the stage beside them, worst fighter and mean; median step\n",
                LostEdge);
    for (const auto& [ground, backdrop] : stages) {
        const platform::Surface frame = ComposeStage(dir, ground, backdrop);
        // Over the nine fighters, worst keeps the highest lost share and its code. Mean and median
        // each add every fighter's value divided by nine, so median prints the mean of the
        // fighters' median steps.
        double worst = 0, mean = 0, median = 0;
        char worstCode = ' ';
        for (char code : Codes) {
            // Loads the stand sheets here straight from dir/n/n-stand.bmp and the like, without
            // going through Sheets.
            const std::string folder = dir + "/" + code + "/" + code;
            const FigureContrast c = ContrastAgainst(frame, platform::LoadBmpFile(folder + "-stand.bmp"));
            // The strict comparison keeps the first of any tied fighters. If no share exceeds
            // zero, the code stays a blank.
            if (c.LostShare > worst) worst = c.LostShare, worstCode = code;
            mean += c.LostShare / std::size(Codes);
            median += c.MedianStep / std::size(Codes);
        }
        std::printf("    %-13s lost %4.1f%% (%c), mean %4.1f%%, median step %4.1f L*\n", backdrop, 100 * worst,
                    worstCode, 100 * mean, median);
    }
    std::printf("\n");
}
}  // namespace

// The sections share one Sheets, so a sheet loaded in an earlier section is reused by later ones.
// The order of the calls is the order of the report.
void ReportFightArt(const std::string& dir) {
    Sheets sheets;
    ReportBodies(dir, sheets);
    ReportSparks(dir, sheets);
    ReportWalks(dir, sheets);
    ReportMotion(dir, sheets);
    ReportStreakShapes(dir, sheets);
    ReportLikeness(dir, sheets);
    ReportStages(dir);
    ReportScreenFigures(dir);
}

}  // namespace talvara::asset_report
