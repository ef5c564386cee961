/*
 * Draws the control layouts' key caps and captions. A cap is three rounded rectangles (a dark
 * shadow 2 pixels lower, a grey rim, a lighter face), with its label centred on the face; a
 * caption is left-aligned shadowed text.
 */
#include "screens/keycaps.h"

#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {

void DrawKeycap(Image& image, double x, double y, double w, double h, const std::string& label) {
    FillPolygon(image, RoundedRect(x, y + 2, w, h, 4), Rgb{40, 36, 34});
    FillPolygon(image, RoundedRect(x, y, w, h, 4), Rgb{150, 146, 140});
    // The face is inset 3 at the sides, 2 at the top and 5 at the bottom, so the rim shows
    // thickest below.
    FillPolygon(image, RoundedRect(x + 3, y + 2, w - 6, h - 7, 3),
                VerticalGradient(y, {252, 250, 244}, y + h, {206, 202, 196}));
    TextStyle style;
    style.Family = PlainFont;
    style.Top = style.Bottom = {30, 30, 36};
    // A '\n' splits the label into two lines at size 10, placed at 30% and 72% of the face; a
    // one-line label longer than two bytes (size counts bytes, not characters) drops from 14 to
    // 11, so "Esc" is 11 and "W" is 14.
    const size_t split = label.find('\n');
    if (split == std::string::npos) {
        style.Size = label.size() > 2 ? 11 : 14;
        DrawText(image, label, style, x + w / 2, y + (h - 5) / 2.0);
    } else {
        style.Size = 10;
        DrawText(image, label.substr(0, split), style, x + w / 2, y + (h - 5) * 0.3);
        DrawText(image, label.substr(split + 1), style, x + w / 2, y + (h - 5) * 0.72);
    }
}

void DrawCaption(Image& image, const std::string& text, double x, double y, int size, Rgb colour) {
    TextStyle style;
    style.Family = PlainFont;
    style.Size = size;
    style.Top = style.Bottom = colour;
    style.ShadowX = style.ShadowY = 1;
    style.ShadowColour = {20, 6, 6};
    DrawText(image, text, style, x, y, Align::Left);
}

}  // namespace assetgen::screens
