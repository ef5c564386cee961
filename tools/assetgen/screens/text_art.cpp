/*
 * Renders styled text into images. The platform renderer's masks are laid side by side into one
 * padded coverage grid, placed by alignment and vertical centre, then painted in up to three
 * passes: shadow, outline and a top-to-bottom gradient face. Shadow and outline both use the face
 * mask grown by the outline width, so the shadow matches the outlined shape. MeasureText and
 * FitSize render without drawing in order to report sizes, and DrawEngravedText stacks three
 * DrawText calls.
 */
#include "screens/text_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/font_text.h"

namespace assetgen::screens {
namespace {

// Coverage of the letters on a grid with room for outline and shadow around them.
struct Ink {
    int Width = 0, Height = 0;
    // Row-major coverage in [0, 1].
    std::vector<double> Alpha;
    // Right and Bottom stay at -1 when nothing is inked, which DrawText detects as Right < Left.
    int Left = 0, Top = 0, Right = -1, Bottom = -1;  // ink bounds, inclusive
    double At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
        return Alpha[static_cast<size_t>(y) * Width + x];
    }
};

Ink RenderInk(const std::string& utf8, const TextStyle& style) {
    using talvara::platform::RenderText;
    // Room for the outline, the largest shadow offset and 2 more pixels; outline 2 with shadow 3
    // gives 7.
    const int margin = style.Outline + std::max(std::abs(style.ShadowX), std::abs(style.ShadowY)) + 2;
    std::vector<talvara::platform::TextMask> pieces;
    int width = 0, height = 0;
    if (style.Spacing == 0) {
        pieces.push_back(RenderText(style.Family, style.Size, style.Bold, utf8));
    } else {
        // Letter by letter, each UTF-8 sequence whole, to space them out.
        for (size_t i = 0; i < utf8.size();) {
            size_t n = 1;
            while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
            pieces.push_back(RenderText(style.Family, style.Size, style.Bold, utf8.substr(i, n)));
            i += n;
        }
    }
    for (const auto& p : pieces) {
        // The width adds each piece plus its spacing; the height is the tallest piece.
        width += p.Width + style.Spacing;
        height = std::max(height, p.Height);
    }
    Ink ink;
    ink.Width = width + 2 * margin;
    ink.Height = height + 2 * margin;
    ink.Alpha.assign(static_cast<size_t>(ink.Width) * ink.Height, 0.0);
    int penX = margin;
    for (const auto& p : pieces) {
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                double& a = ink.Alpha[static_cast<size_t>(margin + y) * ink.Width + penX + x];
                // Pieces overlap because the pen steps back two pixels, so the larger coverage is
                // kept rather than the sum.
                a = std::max(a, p.At(x, y) / 255.0);
            }
        penX += p.Width + style.Spacing - 2;  // the renderer pads each piece by two pixels
    }
    // Bounds start inverted. Only coverage above 0.02 counts as ink, so faint anti-aliased fringes
    // do not widen them.
    ink.Left = ink.Width, ink.Top = ink.Height;
    for (int y = 0; y < ink.Height; ++y)
        for (int x = 0; x < ink.Width; ++x)
            if (ink.At(x, y) > 0.02) {
                ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

// The letters grown by `radius` pixels in every direction.
Ink Dilate(const Ink& ink, int radius) {
    // A radius of 0 or less returns the mask unchanged.
    if (radius <= 0) return ink;
    Ink out = ink;
    for (int y = 0; y < ink.Height; ++y)
        for (int x = 0; x < ink.Width; ++x) {
            double best = 0;
            // Each pixel takes the strongest neighbour within radius + 0.5, weighted 1 up to
            // radius - 0.5 and falling to 0 at radius + 0.5. With radius 2, a neighbour at
            // distance 2.236 counts 0.264. Rows stop early once full coverage is found.
            for (int dy = -radius; dy <= radius && best < 1; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const double d = std::hypot(dx, dy);
                    if (d > radius + 0.5) continue;
                    const double edge = std::min(1.0, radius + 0.5 - d);
                    best = std::max(best, ink.At(x + dx, y + dy) * edge);
                }
            out.Alpha[static_cast<size_t>(y) * ink.Width + x] = best;
        }
    return out;
}

struct Placement {
    int OriginX, OriginY;  // where the ink grid's (0, 0) lands
};

Placement Place(const Ink& ink, const TextStyle& style, double x, double centreY, Align align) {
    // The placed width is the ink bounds plus the outline on both sides; the shadow is not
    // included.
    const int inkWidth = ink.Right - ink.Left + 1 + 2 * style.Outline;
    const int left = align == Align::Left     ? static_cast<int>(std::lround(x))
                     : align == Align::Centre ? static_cast<int>(std::lround(x - inkWidth / 2.0))
                                              : static_cast<int>(std::lround(x - inkWidth));
    const double inkCentre = (ink.Top + ink.Bottom) / 2.0;
    // OriginX shifts the grid so ink.Left lands just inside the left outline. Vertically, centreY
    // 28 and ink rows 15 to 25 give lround(7.5) = 8.
    return {left + style.Outline - ink.Left, static_cast<int>(std::lround(centreY - inkCentre - 0.5))};
}

}  // namespace

TextBox MeasureText(const std::string& utf8, const TextStyle& style) {
    const Ink ink = RenderInk(utf8, style);
    // Margins are excluded; the outline counts on both sides and the shadow offset once.
    return {ink.Right - ink.Left + 1 + 2 * style.Outline + std::abs(style.ShadowX),
            ink.Bottom - ink.Top + 1 + 2 * style.Outline + std::abs(style.ShadowY)};
}

int FitSize(const std::string& utf8, TextStyle style, int maxWidth) {
    while (style.Size > 8 && MeasureText(utf8, style).Width > maxWidth) --style.Size;
    return style.Size;
}

void DrawText(Image& image, const std::string& utf8, const TextStyle& style, double x, double centreY,
              Align align) {
    const Ink ink = RenderInk(utf8, style);
    if (ink.Right < ink.Left) return;
    const Placement at = Place(ink, style, x, centreY, align);
    const Ink outer = Dilate(ink, style.Outline);
    // colourAt receives the grid row, so the face gradient follows the ink's own rows rather than
    // image rows.
    auto paint = [&](const Ink& mask, int dx, int dy, auto colourAt) {
        for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x)
                if (double a = mask.At(x, y); a > 0)
                    image.Blend(at.OriginX + x + dx, at.OriginY + y + dy, colourAt(y), a);
    };
    // Passes run in this order, each drawn over the previous one.
    if (style.ShadowX || style.ShadowY)
        paint(outer, style.ShadowX, style.ShadowY, [&](int) { return style.ShadowColour; });
    if (style.Outline > 0) paint(outer, 0, 0, [&](int) { return style.OutlineColour; });
    // At least 1, so single-row ink does not divide by zero; t runs from 0 at the top ink row to 1
    // at the bottom row.
    const double span = std::max(1, ink.Bottom - ink.Top);
    paint(ink, 0, 0, [&](int y) { return Mix(style.Top, style.Bottom, (y - ink.Top) / span); });
}

void DrawEngravedText(Image& image, const std::string& utf8, TextStyle style, double x, double centreY,
                      Rgb light, Rgb dark, Align align) {
    // The light copy goes one pixel down-right and the dark copy one pixel up-left, both without
    // outline; the face then keeps the original style. Shadow settings carry over to both copies.
    const TextStyle face = style;
    style.Top = style.Bottom = light;
    style.Outline = 0;
    DrawText(image, utf8, style, x + 1, centreY + 1, align);
    style.Top = style.Bottom = dark;
    DrawText(image, utf8, style, x - 1, centreY - 1, align);
    DrawText(image, utf8, face, x, centreY, align);
}

}  // namespace assetgen::screens
