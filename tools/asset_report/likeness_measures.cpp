/*
 * Compares a fight figure with its portrait by colour. DominantColours bins the opaque,
 * non-outline pixels of a rectangle into averaged swatches. PaletteDistance compares two swatch
 * sets through CIE Lab distances, and PortraitCostume and FigureColours choose the rectangles to
 * compare. PortraitSkin takes a skin tone from a fixed cheek patch. SkinTest uses that tone to
 * classify figure pixels, and on that test FaceSkin, FaceMarks and FaceContrast count and grade
 * the head's pixels.
 */
#include "likeness_measures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace talvara::asset_report {
namespace {
struct Channels {
    double R, G, B;
};
// Unpacks RGB565 into channels scaled to 0–255.
Channels Expand(uint16_t p) {
    return {((p >> 11) & 31) * 255.0 / 31, ((p >> 5) & 63) * 255.0 / 63, (p & 31) * 255.0 / 31};
}
double Luma(const Channels& c) {
    return 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
}

struct Lab {
    double L, A, B;
};
// sRGB is linearised, taken to XYZ and scaled by the D65 white point, then passed through the Lab
// cube-root curve, which has a linear part near black.
Lab ToLab(const Swatch& s) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(s.R), g = linear(s.G), b = linear(s.B);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Outlines are drawn near black in every figure; they say nothing of the costume.
constexpr double OutlineLuma = 40;

double Nearest(const Swatch& s, const std::vector<Swatch>& palette) {
    // An empty palette leaves 1e9.
    double best = 1e9;
    for (const Swatch& p : palette) best = std::min(best, LabDistance(s, p));
    return best;
}
double Directed(const std::vector<Swatch>& from, const std::vector<Swatch>& to) {
    double sum = 0, weight = 0;
    for (const Swatch& s : from) {
        sum += Nearest(s, to) * s.Share;
        weight += s.Share;
    }
    // The mean is weighted by each swatch's share; with no weight, the result is 0.
    return weight > 0 ? sum / weight : 0;
}
}  // namespace

std::vector<Swatch> DominantColours(const platform::Surface& picture, int left, int top, int width, int height,
                                    int count) {
    std::map<int, Swatch> bins;
    int total = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint16_t p = picture.Row(y)[x];
            if (p == 0) continue;
            const Channels c = Expand(p);
            if (Luma(c) < OutlineLuma) continue;
            // The key keeps the top three bits of each 0–255 channel, 8 levels each, giving up to
            // 512 bins. While counting, Share holds a pixel count.
            Swatch& bin = bins[(static_cast<int>(c.R) >> 5) << 6 | (static_cast<int>(c.G) >> 5) << 3 |
                               static_cast<int>(c.B) >> 5];
            bin.R += c.R, bin.G += c.G, bin.B += c.B, bin.Share += 1;
            ++total;
        }
    std::vector<Swatch> all;
    for (auto& [key, bin] : bins) {
        // Shares are divided by all pixels counted, so a bin of 30 out of 120 gets 0.25. After the
        // cut to `count`, the kept shares can sum to less than 1.
        all.push_back({bin.R / bin.Share, bin.G / bin.Share, bin.B / bin.Share, bin.Share / total});
    }
    std::sort(all.begin(), all.end(), [](const Swatch& a, const Swatch& b) { return a.Share > b.Share; });
    if (static_cast<int>(all.size()) > count) all.resize(count);
    return all;
}

double LabDistance(const Swatch& a, const Swatch& b) {
    const Lab p = ToLab(a), q = ToLab(b);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.A - q.A) * (p.A - q.A) + (p.B - q.B) * (p.B - q.B));
}

double PaletteDistance(const std::vector<Swatch>& a, const std::vector<Swatch>& b) {
    return (Directed(a, b) + Directed(b, a)) / 2;
}

std::vector<Swatch> PortraitCostume(const platform::Surface& portrait) {
    // Inside the frame, the bottom fifth is the bust's chest and shoulders from side to side.
    const int h = portrait.Height(), w = portrait.Width();
    // The rectangle runs from x 3 to w - 4. For a portrait 100 rows high, it covers rows 78 to 96.
    return DominantColours(portrait, 3, h * 4 / 5 - 2, w - 6, h / 5 - 1, 3);
}

std::vector<Swatch> FigureColours(const CellRef& cell) {
    int top = cell.Height, bottom = -1;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (cell.Opaque(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < 0) return {};
    // Only the upper 45% of the inked rows is used. For example, ink from row 10 to 189 is 180
    // rows, so 81 rows are scanned from row 10.
    return DominantColours(*cell.Sheet, cell.Left, cell.Top + top, cell.Width, (bottom - top + 1) * 45 / 100, 4);
}

Swatch PortraitSkin(const platform::Surface& portrait) {
    // The cheek below the eye, clear of beards, paint and scars in every bust.
    std::vector<Channels> samples;
    for (int y = 51; y <= 53; ++y)
        for (int x = 55; x <= 57; ++x) samples.push_back(Expand(portrait.Row(y)[x]));
    std::sort(samples.begin(), samples.end(), [](const Channels& a, const Channels& b) { return Luma(a) < Luma(b); });
    // Takes the median by luma of the 3×3 patch, the 5th of 9.
    const Channels m = samples[samples.size() / 2];
    return {m.R, m.G, m.B, 1};
}

namespace {
// Skin in any of the figure's tones: the same hue as the portrait's, lit or shaded.
struct SkinTest {
    const CellRef& Cell;
    Channels Tone;
    double ToneLuma;
    SkinTest(const CellRef& cell, const Swatch& skin)
        : Cell(cell), Tone{skin.R, skin.G, skin.B}, ToneLuma(std::max(1.0, Luma(Tone))) {}
    bool operator()(int x, int y) const {
        if (x < 0 || y < 0 || x >= Cell.Width || y >= Cell.Height || !Cell.Opaque(x, y)) return false;
        const Channels c = Expand(Cell.Sheet->Row(Cell.Top + y)[Cell.Left + x]);
        // Each channel is divided by its luma, so shading that scales all three channels leaves d
        // near 0. For example, a tone of (200,150,120) seen at (120,90,72) has a ratio of about
        // 0.6 and d = 0, so it counts as skin. Brightness must stay between 0.5 and 1.2 of the
        // tone's.
        const double l = std::max(1.0, Luma(c)), ratio = l / ToneLuma;
        const double d = std::abs(c.R / l - Tone.R / ToneLuma) + std::abs(c.G / l - Tone.G / ToneLuma) +
                         std::abs(c.B / l - Tone.B / ToneLuma);
        return ratio > 0.5 && ratio < 1.2 && d < 0.12;
    }
};

int FigureTop(const CellRef& cell) {
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (cell.Opaque(x, y)) return y;
    return -1;
}

// The pixels FaceMarks counts, each called with its place.
template <typename Visit>
void ForEachFaceMark(const CellRef& cell, const Swatch& skin, int rows, Visit visit) {
    const int top = FigureTop(cell);
    if (top < 0) return;
    const SkinTest isSkin(cell, skin);
    // True when any of the 1 to 3 pixels along the direction is skin.
    auto near = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= 3; ++k)
            if (isSkin(x + dx * k, y + dy * k)) return true;
        return false;
    };
    for (int y = top; y < std::min(top + rows, cell.Height); ++y)
        for (int x = 0; x < cell.Width; ++x) {
            if (!cell.Opaque(x, y) || isSkin(x, y)) continue;
            // A non-skin pixel is a mark when skin flanks it on both sides, either left and right
            // or above and below.
            if ((near(x, y, -1, 0) && near(x, y, 1, 0)) || (near(x, y, 0, -1) && near(x, y, 0, 1))) visit(x, y);
        }
}
}  // namespace

int FaceMarks(const CellRef& cell, const Swatch& skin, int rows) {
    int marks = 0;
    ForEachFaceMark(cell, skin, rows, [&](int, int) { ++marks; });
    return marks;
}

int FaceSkin(const CellRef& cell, const Swatch& skin, int rows) {
    const int top = FigureTop(cell);
    if (top < 0) return 0;
    const SkinTest isSkin(cell, skin);
    int count = 0;
    for (int y = top; y < std::min(top + rows, cell.Height); ++y)
        for (int x = 0; x < cell.Width; ++x) count += isSkin(x, y);
    return count;
}

double FaceContrast(const CellRef& cell, const Swatch& skin, int rows) {
    std::vector<double> lightness;
    ForEachFaceMark(cell, skin, rows, [&](int x, int y) {
        const Channels c = Expand(cell.Sheet->Row(cell.Top + y)[cell.Left + x]);
        lightness.push_back(ToLab({c.R, c.G, c.B, 1}).L);
    });
    // With no marks, the result is 0.
    if (lightness.empty()) return 0;
    std::sort(lightness.begin(), lightness.end());
    // The value is taken at the darkest tenth; with 50 marks, that is sorted index 5.
    return ToLab(skin).L - lightness[lightness.size() / 10];
}

}  // namespace talvara::asset_report
