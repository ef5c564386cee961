#pragma once
#include <string>

#include "common/image.h"
#include "screens/raster.h"

namespace assetgen::screens {

// The font families the pictures use; all come from Debian font packages the build installs.
inline constexpr const char* DisplayFont = "DejaVu Serif";  // titles, plates, choices
inline constexpr const char* PlainFont = "DejaVu Sans";     // instruction lines, key caps
inline constexpr const char* ThaiFont = "Kinnari";          // fighter names, as the game's labels

struct TextStyle {
    std::string Family = DisplayFont;
    int Size = 20;  // em size in pixels
    bool Bold = true;
    Rgb Top{255, 255, 255}, Bottom{255, 255, 255};  // fill, graded over the letters' height
    int Outline = 0;                                // outline width in pixels, 0 for none
    Rgb OutlineColour{};
    int ShadowX = 0, ShadowY = 0;  // a drop shadow of the outlined letters
    Rgb ShadowColour{};
    int Spacing = 0;  // extra pixels between letters
};

enum class Align { Left, Centre, Right };

// The box the letters' ink takes, outline and shadow included.
struct TextBox {
    int Width = 0, Height = 0;
};

TextBox MeasureText(const std::string& utf8, const TextStyle& style);
// The style's size, made smaller where needed for the text to fit `maxWidth`.
int FitSize(const std::string& utf8, TextStyle style, int maxWidth);
// Draws the text with its ink box anchored at x (by `align`) and its ink's vertical centre at
// `centreY`.
void DrawText(Image& image, const std::string& utf8, const TextStyle& style, double x, double centreY,
              Align align = Align::Centre);
// Sunk into a surface: a light edge below and right, a dark one above and left.
void DrawEngravedText(Image& image, const std::string& utf8, TextStyle style, double x, double centreY,
                      Rgb light, Rgb dark, Align align = Align::Centre);

}  // namespace assetgen::screens
