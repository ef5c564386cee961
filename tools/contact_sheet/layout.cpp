/*
 * Packs pictures left to right in rows no wider than the given width, then paints them with their
 * names onto one 16-bit surface and writes it as an image. A first pass only finds each item's
 * top-left spot, the row height and the rightmost edge. The second pass reuses those spots by
 * index, so both must walk the items in the same order. Keyed pictures show black as the backdrop,
 * or as line colour on their cell grid.
 */
#include "layout.h"

#include <algorithm>

#include "platform/font_text.h"
#include "platform/image_writer.h"

namespace contact {
namespace {
using talvara::platform::Surface;

constexpr int Gap = 12, LabelHeight = 20;
const uint16_t Backdrop = talvara::platform::Rgb565(72, 76, 88);
const uint16_t CellLine = talvara::platform::Rgb565(96, 100, 116);

void DrawLabel(Surface& out, const std::string& text, int x, int y, int centreWidth) {
    // Labels centred under a picture use 11-point text, labels above one use 14 point; the flag
    // passed is set only for labels above.
    const auto mask = talvara::platform::RenderText("DejaVu Sans", centreWidth ? 11 : 14, !centreWidth, text);
    const int left = centreWidth ? x + (centreWidth - mask.Width) / 2 : x;
    talvara::platform::BlendText(out, mask, left, y, mask.Height, 0xFFFF);
}
}  // namespace

void Write(const std::vector<Item>& items, LabelPlace label, int width, const std::string& path) {
    struct Spot {
        int X, Y;
    };
    std::vector<Spot> spots;
    int x = Gap, y = Gap, shelf = 0, right = 0;
    for (const Item& item : items) {
        // Wraps when the picture plus its trailing gap would pass the width, but never on a row's
        // first item, so an over-wide picture still gets a row; e.g. width 1440, x 1312, picture
        // 140: 1312 + 140 + 12 = 1464 wraps.
        if (x + item.Picture.Width() + Gap > width && x > Gap) {
            x = Gap;
            y += shelf + Gap;
            shelf = 0;
        }
        spots.push_back({x, y});
        x += item.Picture.Width() + Gap;
        right = std::max(right, x);
        // Row height includes the label band, whether the label goes above or below.
        shelf = std::max(shelf, item.Picture.Height() + LabelHeight);
    }
    // Fighter sheets keep one width for all nine; a few screen pictures take only what they need.
    Surface out(label == LabelAbove ? width : std::min(width, right), y + shelf + Gap);
    out.Fill(Backdrop);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const Spot at = spots[i];
        // Labels above push the picture down by the band; labels below are drawn 3 px under the
        // picture, inside the band.
        const int top = label == LabelAbove ? at.Y + LabelHeight : at.Y;
        if (label == LabelAbove)
            DrawLabel(out, item.Name, at.X, at.Y, 0);
        else
            DrawLabel(out, item.Name, at.X, at.Y + item.Picture.Height() + 3, item.Picture.Width());
        for (int yy = 0; yy < item.Picture.Height(); ++yy)
            for (int xx = 0; xx < item.Picture.Width(); ++xx) {
                const uint16_t v = item.Picture.Row(yy)[xx];
                // Lines fall on every CellWidth-th column and on the middle row, where the two
                // rows of cells meet.
                const bool edge =
                    item.CellWidth && (xx % item.CellWidth == 0 || yy == item.Picture.Height() / 2);
                // Non-black pixels, and every pixel of an unkeyed picture, are copied as they are;
                // only black in a keyed picture is replaced.
                out.Row(top + yy)[at.X + xx] = v != 0 || !item.Keyed ? v : edge ? CellLine : Backdrop;
            }
    }
    talvara::platform::WriteImage(out, path);
}

}  // namespace contact
