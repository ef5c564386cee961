#include "screens/control_layouts.h"

#include "screens/keycaps.h"
#include "screens/ornament.h"
#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr Rgb Cream{250, 236, 200};
constexpr Rgb Red1P{240, 70, 60};
constexpr Rgb Blue2P{90, 150, 255};

// The card sits on the option panel at (x, y) in an opaque picture of width x height: the part of
// the panel it covers is copied in around it, and the card itself ends above the panel's bottom
// border, so that the border runs on unbroken beneath it.
constexpr int BorderHeight = 20;

Image Card(const Image& panel, int x, int y, int width, int height) {
    Image card(width, height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) card.At(col, row) = panel.At(x + col, y + row);
    const int cardHeight = panel.Height() - BorderHeight - y;
    FillPolygon(card, RoundedRect(0, 0, width, cardHeight, 8),
                VerticalGradient(0, {64, 20, 22}, cardHeight, {36, 10, 12}));
    FillPolygon(card,
                std::vector<std::vector<Pt>>{RoundedRect(0, 0, width, cardHeight, 8),
                                             RoundedRect(2, 2, width - 4, cardHeight - 4, 6)},
                DeepGold);
    return card;
}

void Heading(Image& image, const std::string& text, double x, double y, Rgb colour) {
    TextStyle style;
    style.Size = 15;
    style.Top = Scale(colour, 1.3);
    style.Bottom = colour;
    style.Outline = 1;
    style.OutlineColour = {20, 4, 4};
    DrawText(image, text, style, x, y);
}

}  // namespace

Image KeysLayout(const Image& panel) {
    Image image = Card(panel, 20, 164, 373, 215);
    constexpr int K = 26;  // key size
    Heading(image, "PLAYER 1", 93, 18, Red1P);
    Heading(image, "PLAYER 2", 280, 18, Blue2P);
    StrokeLine(image, {186, 10}, {186, 120}, 1, DeepGold);
    // Player 1: W A S D to move, comma punches, full stop kicks.
    DrawKeycap(image, 38, 36, K, K, "W");
    DrawKeycap(image, 10, 64, K, K, "A");
    DrawKeycap(image, 38, 64, K, K, "S");
    DrawKeycap(image, 66, 64, K, K, "D");
    DrawCaption(image, "MOVE", 28, 104, 11, Cream);
    DrawKeycap(image, 102, 36, K, K, "<\n,");
    DrawCaption(image, "PUNCH", 132, 48, 11, Cream);
    DrawKeycap(image, 102, 70, K, K, ">\n.");
    DrawCaption(image, "KICK", 132, 82, 11, Cream);
    // Player 2: the arrows, and the keypad's 0 and decimal point.
    DrawKeycap(image, 224, 36, K, K, "↑");
    DrawKeycap(image, 196, 64, K, K, "←");
    DrawKeycap(image, 224, 64, K, K, "↓");
    DrawKeycap(image, 252, 64, K, K, "→");
    DrawCaption(image, "MOVE", 214, 104, 11, Cream);
    DrawKeycap(image, 288, 36, K, K, "0\nIns");
    DrawCaption(image, "PUNCH", 318, 48, 11, Cream);
    DrawKeycap(image, 288, 70, K, K, ".\nDel");
    DrawCaption(image, "KICK", 318, 82, 11, Cream);
    DrawCaption(image, "keypad, Num Lock on", 196, 122, 10, {220, 190, 150});
    // Keys for both.
    Flourish(image, 186.5, 134, 150);
    DrawKeycap(image, 40, 144, K, K, "P");
    DrawCaption(image, "PAUSE", 72, 156, 12, Cream);
    DrawKeycap(image, 190, 144, 34, K, "Esc");
    DrawCaption(image, "LEAVE THE FIGHT", 230, 156, 12, Cream);
    DrawCaption(image, "Enter confirms, the arrows choose in the menus", 40, 181, 10, {220, 190, 150});
    return image;
}

Image JoystickLayout(const Image& panel) {
    Image image = Card(panel, 41, 172, 321, 206);
    Heading(image, "JOYSTICK: PLAYER 1 ONLY", 160, 17, Red1P);
    // The stick on its base, seen from the front and a little above.
    FillPolygon(image, {{40, 160}, {60, 126}, {200, 126}, {220, 160}},
                VerticalGradient(126, {120, 120, 136}, 160, {50, 50, 60}));
    FillPolygon(image, {{40, 160}, {220, 160}, {220, 166}, {40, 166}}, Rgb{34, 34, 40});
    FillEllipse(image, 100, 138, 20, 6, Rgb{30, 30, 34});
    StrokeLine(image, {100, 138}, {108, 70}, 9, {180, 180, 190});
    FillEllipse(image, 109, 62, 17, 17, RadialGradient(103, 55, 20, {255, 140, 130}, {150, 10, 10}));
    // Arrows round the stick for its eight directions.
    for (const auto& [from, to] :
         {std::pair<Pt, Pt>{{78, 62}, {58, 62}}, {{140, 62}, {160, 62}}, {{109, 42}, {109, 36}}}) {
        StrokeLine(image, from, to, 2.5, Cream);
        const double dx = to.X - from.X, dy = to.Y - from.Y;
        const double len = std::max(std::abs(dx), std::abs(dy));
        const double ux = dx / len, uy = dy / len;
        FillPolygon(
            image,
            {{to.X + ux * 6, to.Y + uy * 6}, {to.X - uy * 5, to.Y + ux * 5}, {to.X + uy * 5, to.Y - ux * 5}},
            Cream);
    }
    DrawCaption(image, "MOVE", 40, 96, 12, Cream);
    // Button 1 kicks, button 2 punches.
    FillEllipse(image, 160, 148, 12, 6, Rgb{20, 20, 24});
    FillEllipse(image, 160, 145, 11, 5, RadialGradient(157, 143, 12, {255, 240, 120}, {190, 140, 10}));
    FillEllipse(image, 194, 148, 12, 6, Rgb{20, 20, 24});
    FillEllipse(image, 194, 145, 11, 5, RadialGradient(191, 143, 12, {150, 200, 255}, {20, 80, 190}));
    StrokePath(image, {{160, 138}, {180, 100}, {232, 100}}, 1.5, Cream);
    StrokePath(image, {{194, 138}, {214, 132}, {232, 132}}, 1.5, Cream);
    DrawKeycap(image, 236, 88, 24, 24, "1");
    DrawCaption(image, "KICK", 266, 100, 12, Cream);
    DrawKeycap(image, 236, 120, 24, 24, "2");
    DrawCaption(image, "PUNCH", 266, 132, 12, Cream);
    DrawCaption(image, "both buttons together: punch and kick", 36, 177, 10, {220, 190, 150});
    return image;
}

}  // namespace assetgen::screens
