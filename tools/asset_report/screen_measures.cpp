/*
 * Measures pictures of the screens and the HUD from their 16-bit pixels. Each figure unpacks every
 * 5-6-5 pixel into 0–255 channels or a brightness and reduces the picture to one number.
 * ReportScreenFigures loads the screens' pictures by name and the HUD's from the program folder,
 * runs the figures and prints each with its label.
 */
#include "screen_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "frontend/screen_pictures.h"
#include "platform/bmp_reader.h"

namespace talvara::asset_report {
namespace {
// One letter per set of pictures, put into file names such as select/grey-n.bmp.
constexpr char Codes[] = {'n', 'p', 's', 'u', 'm', 'r', 'g', 'i', 't'};

struct Colour {
    double R, G, B;
};
// Red sits in the top 5 bits, green in the middle 6 and blue in the low 5, each scaled to 0–255:
// 0xFFFF gives white and 0xF800 pure red.
Colour Unpack(uint16_t p) {
    return {(p >> 11) * 255 / 31.0, ((p >> 5) & 63) * 255 / 63.0, (p & 31) * 255 / 31.0};
}
double Brightness(uint16_t p) {
    const Colour c = Unpack(p);
    // These are the ITU-R BT.601 luma weights.
    return 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
}
bool Gold(uint16_t p) {
    const Colour c = Unpack(p);
    // Gold means strong red, some green and blue under three quarters of the green. (255, 200, 50)
    // and (180, 110, 40) pass; white fails on blue.
    return c.R > 150 && c.G > 100 && c.B < c.G * 0.75 && c.R >= c.G;
}
}  // namespace

double NearBlackShare(const platform::Surface& picture) {
    size_t black = 0;
    for (uint16_t p : picture.Pixels())
        black += (p >> 11) * 255 / 31 <= 24 && ((p >> 5) & 63) * 255 / 63 <= 24 && (p & 31) * 255 / 31 <= 24;
    return picture.Pixels().empty() ? 0 : static_cast<double>(black) / picture.Pixels().size();
}

double BrightnessSpread(const platform::Surface& picture) {
    if (picture.Pixels().empty()) return 0;
    double sum = 0, squares = 0;
    for (uint16_t p : picture.Pixels()) {
        const double v = Brightness(p);
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(picture.Pixels().size()), mean = sum / n;
    // The population deviation is the mean of the squares less the squared mean; max keeps
    // rounding from going below zero. Half black and half white gives 127.5.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

double EdgeDetail(const platform::Surface& picture) {
    double sum = 0;
    int steps = 0;
    // Two rows and columns are skipped at the top and left, three at the bottom and right. Each
    // step adds the right and the down difference, so a flat picture gives 0 and a black-and-white
    // checkerboard 510.
    for (int y = 2; y + 3 < picture.Height(); ++y)
        for (int x = 2; x + 3 < picture.Width(); ++x) {
            const double here = Brightness(picture.Row(y)[x]);
            sum += std::abs(Brightness(picture.Row(y)[x + 1]) - here) +
                   std::abs(Brightness(picture.Row(y + 1)[x]) - here);
            ++steps;
        }
    return steps ? sum / steps : 0;
}

double ValueRange(const platform::Surface& picture) {
    std::vector<double> values;
    values.reserve(picture.Pixels().size());
    for (uint16_t p : picture.Pixels()) values.push_back(Brightness(p));
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 100 pixels these are the sorted values at index 95 and index 5.
    return values[values.size() * 95 / 100] - values[values.size() * 5 / 100];
}

double GoldRingShare(const platform::Surface& picture, int x, int y, int width, int height) {
    int ring = 0, gold = 0;
    // The ring is clipped to the picture, and pixels off it don't count. A 278 by 19 box fully
    // inside has a ring of 282×23 − 278×19 = 1204 pixels.
    for (int py = y - 2; py < y + height + 2; ++py)
        for (int px = x - 2; px < x + width + 2; ++px) {
            const bool inside = px >= x && px < x + width && py >= y && py < y + height;
            if (inside || px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height()) continue;
            ++ring;
            gold += Gold(picture.Row(py)[px]);
        }
    return ring ? static_cast<double>(gold) / ring : 0;
}

double LeadingEdgeContrast(const platform::Surface& strip, int edge) {
    Colour lead{}, body{};
    int leads = 0, bodies = 0;
    const int w = strip.Width();
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = Unpack(strip.Row(y)[x]);
            const int fromEdge = std::min(x, w - 1 - x);
            Colour& sum = fromEdge < edge ? lead : body;
            // Columns are grouped by their distance from the nearer end. At width 100 and edge 6,
            // columns 0–5 and 94–99 are the edge, 25–74 are the body, and the columns between are
            // left out.
            if (fromEdge >= edge && fromEdge < w / 4) continue;
            (fromEdge < edge ? leads : bodies) += 1;
            sum.R += c.R, sum.G += c.G, sum.B += c.B;
        }
    if (!leads || !bodies) return 0;
    return std::hypot(lead.R / leads - body.R / bodies, lead.G / leads - body.G / bodies,
                      lead.B / leads - body.B / bodies);
}

int WidestClockGap(const platform::Surface& digits, int tensX, int onesX) {
    auto inkColumns = [&](int d) {
        int left = 27, right = -1;
        for (int y = 2; y < 24 && y < digits.Height(); ++y)
            for (int x = 0; x < 27; ++x)
                if (digits.Row(y)[27 * d + x] != 0) left = std::min(left, x), right = std::max(right, x);
        return std::pair{left, right};
    };
    int widest = 0;
    for (int tens = 0; tens < 10; ++tens)
        for (int ones = 0; ones < 10; ++ones)
            widest = std::max(widest, onesX + inkColumns(ones).first - (tensX + inkColumns(tens).second) - 1);
    return widest;
}

void ReportScreenFigures(const std::string& dir) {
    std::printf("Pictures of the loading view and the game over screen: share of near-black pixels\n");
    double worstPortrait = 0;
    for (char code : Codes)
        for (const char* side : {"form1/p1-", "form1/p2-"})
            worstPortrait =
                std::max(worstPortrait, NearBlackShare(ScreenPicture(side + std::string(1, code) + ".bmp")));
    std::printf("  portraits with their names: worst %.0f%%\n", 100 * worstPortrait);
    for (const char* name : {"form1/vs.bmp", "form1/loading.bmp", "gameover/gameover.bmp"})
        std::printf("  %-22s %.0f%%\n", name, 100 * NearBlackShare(ScreenPicture(name)));
    std::printf("Greyed selection portraits against their colour twins: spread of brightness, edge detail\n");
    for (char code : Codes) {
        const platform::Surface& grey = ScreenPicture("select/grey-" + std::string(1, code) + ".bmp");
        const platform::Surface& colour = ScreenPicture("select/colour-" + std::string(1, code) + ".bmp");
        // These are ratios of grey to colour: 1.00 means the greying kept that figure.
        std::printf("  %c  %.2f  %.2f\n", code, BrightnessSpread(grey) / BrightnessSpread(colour),
                    EdgeDetail(grey) / EdgeDetail(colour));
    }
    std::printf("Colour portraits: value range (95th - 5th brightness percentile), edge detail\n");
    for (char code : Codes) {
        const platform::Surface& select = ScreenPicture("select/colour-" + std::string(1, code) + ".bmp");
        const platform::Surface& card = ScreenPicture("form1/p1-" + std::string(1, code) + ".bmp");
        std::printf("  %c  selection %3.0f %5.1f   loading card %3.0f %5.1f\n", code, ValueRange(select),
                    EdgeDetail(select), ValueRange(card), EdgeDetail(card));
    }
    const platform::Surface bar = platform::LoadBmpFile(dir + "/barra.bmp");
    const platform::Surface strip = platform::LoadBmpFile(dir + "/Power.bmp");
    const platform::Surface digits = platform::LoadBmpFile(dir + "/time1.bmp");
    std::printf("HUD\n  gold round the power slots: %.0f%% and %.0f%% of the ring\n",
                100 * GoldRingShare(bar, 17, 14, 278, 19), 100 * GoldRingShare(bar, 345, 14, 278, 19));
    std::printf("  damage strip's leading edge against its body: %.0f\n", LeadingEdgeContrast(strip, 6));
    std::printf("  widest gap between the clock's digits: %d px\n", WidestClockGap(digits, 295, 318));
    // It starts at 1 so that the minimum over the plates reports the least gold one.
    double plateGold = 1;
    for (char code : Codes) {
        const platform::Surface plate =
            platform::LoadBmpFile(dir + "/" + code + "/" + std::string(1, code) + "-name.bmp");
        plateGold = std::min(plateGold, GoldRingShare(plate, 2, 4, 148, 38));
    }
    std::printf("  name plates, gold round their rim: least %.0f%%\n", 100 * plateGold);
    std::printf("\n");
}

}  // namespace talvara::asset_report
