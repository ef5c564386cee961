/*
 * Draws the fighter-selection screen's pictures and adds them to the pack: a 640 x 480 background,
 * a colour and a grey portrait for each fighter look, and three blink frames each of the 1P and 2P
 * marker tags. The background is painted in layers: radial backdrop, title, grid box with nine
 * darker cells, both players' view and name frames, then key hints. MakeOpaque runs last on the
 * background and on each tag, so no pixel packs to the transparent colour. The layout constants
 * fix where the grid cells, large views and name labels sit.
 */
#include <cmath>
#include <string>

#include "common/fighter_looks.h"
#include "screens/keycaps.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/portraits.h"
#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int Width = 640, Height = 480;
constexpr Rgb Red1P{230, 50, 40};
constexpr Rgb Blue2P{50, 110, 240};
// The grid's dark box, its cells, and the two large views with their name labels below.
constexpr int BoxX = 160, BoxY = 57, BoxWidth = 325, BoxHeight = 323;
constexpr int CellX[3] = {167, 272, 377}, CellY[3] = {64, 168, 272}, Cell = 100;
constexpr int View1X = 48, View1Y = 170, View2X = 495, View2Y = 167, ViewSize = 100;
constexpr int Name1X = 56, Name2X = 504, NameY = 268, NameWidth = 89, NameHeight = 33;

void Backdrop(Image& image) {
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // d is the distance from a point at 45% of the height, measured in fractions of width
            // and height.
            const double d = std::hypot((x - Width / 2.0) / Width, (y - Height * 0.45) / Height);
            // Multiplying the angle by 18 gives 18 light and 18 dark sectors around that point.
            const double rays = 0.5 + 0.5 * std::sin(std::atan2(y - Height * 0.45, x - Width / 2.0) * 18);
            Rgb c = Mix({96, 24, 36}, {16, 6, 14}, d * 1.6);
            // Rays brighten by up to a quarter and fade with the background, vanishing where d *
            // 1.6 reaches 1.
            image.At(x, y) = Mix(c, Scale(c, 1.25), rays * 0.25 * (1 - std::min(1.0, d * 1.6)));
        }
}

void PlayerView(Image& image, int x, int y, int nameX, const std::string& label, Rgb colour) {
    TextStyle style;
    style.Size = 16;
    style.Top = Scale(colour, 1.4);
    style.Bottom = colour;
    style.Outline = 2;
    style.OutlineColour = {16, 4, 4};
    // The label is centred on the view, 18 pixels above its top edge.
    DrawText(image, label, style, x + ViewSize / 2.0, y - 18);
    GoldFrame(image, x, y, ViewSize, ViewSize, 2);
    image.FillRect(x, y, ViewSize, ViewSize, {20, 16, 20});
    GoldFrame(image, nameX, NameY, NameWidth, NameHeight, 4);
    // The name label is a rounded rectangle one pixel larger than the name area on each side.
    FillPolygon(image, RoundedRect(nameX - 1, NameY - 1, NameWidth + 2, NameHeight + 2, 4), Rgb{30, 14, 20});
}

void KeyHints(Image& image) {
    // Keycaps sit at a 26-pixel pitch (24 plus a 2-pixel gap), with the top key over the middle of
    // the bottom row, forming an inverted T.
    constexpr int K = 24;
    DrawKeycap(image, 54, 396, K, K, "W");
    DrawKeycap(image, 28, 422, K, K, "A");
    DrawKeycap(image, 54, 422, K, K, "S");
    DrawKeycap(image, 80, 422, K, K, "D");
    DrawCaption(image, "PLAYER 1", 34, 460, 12, {255, 200, 190});
    DrawKeycap(image, 560, 396, K, K, "↑");
    DrawKeycap(image, 534, 422, K, K, "←");
    DrawKeycap(image, 560, 422, K, K, "↓");
    DrawKeycap(image, 586, 422, K, K, "→");
    DrawCaption(image, "PLAYER 2", 540, 460, 12, {190, 210, 255});
    TextStyle line;
    line.Family = PlainFont;
    line.Size = 15;
    line.Top = {255, 244, 210};
    line.Bottom = {240, 200, 120};
    line.ShadowX = line.ShadowY = 1;
    line.ShadowColour = {10, 2, 2};
    // The three hint lines are centred across the screen, 26 pixels apart.
    DrawText(image, "Move your marker onto a fighter.", line, Width / 2.0, 402);
    DrawText(image, "Enter: fight with the fighters chosen", line, Width / 2.0, 428);
    DrawText(image, "Esc: back to the main menu", line, Width / 2.0, 454);
}

Image Background() {
    Image image(Width, Height);
    Backdrop(image);
    TextStyle title;
    title.Size = 34;
    title.Spacing = 2;
    title.Top = {255, 246, 196};
    title.Bottom = {214, 128, 24};
    title.Outline = 2;
    title.OutlineColour = {58, 22, 4};
    title.ShadowX = title.ShadowY = 3;
    title.ShadowColour = {10, 2, 4};
    DrawText(image, "CHOOSE YOUR FIGHTER", title, Width / 2.0, 28);
    GoldFrame(image, BoxX, BoxY, BoxWidth, BoxHeight, 2);
    image.FillRect(BoxX, BoxY, BoxWidth, BoxHeight, {64, 64, 64});
    // Cells start 105 pixels apart and are 100 wide, so with the one-pixel dark border 3 pixels of
    // the grey box show between neighbours.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            image.FillRect(CellX[col] - 1, CellY[row] - 1, Cell + 2, Cell + 2, {36, 36, 40});
    PlayerView(image, View1X, View1Y, Name1X, "PLAYER 1", Red1P);
    PlayerView(image, View2X, View2Y, Name2X, "PLAYER 2", Blue2P);
    KeyHints(image);
    MakeOpaque(image);
    return image;
}

// A tag reading 1P or 2P; frame 0 is the dark blink, 1 the marker at rest, 2 the bright blink.
Image Marker(const std::string& text, Rgb colour, int frame) {
    Image tag(32, 17);
    // Frame 0 is the colour at 45% brightness; frame 2 is the colour moved 45% of the way to
    // white.
    const Rgb body = frame == 0 ? Scale(colour, 0.45) : frame == 1 ? colour : Scale(colour, 1.45);
    FillPolygon(tag, RoundedRect(0, 0, 32, 17, 4), Rgb{250, 250, 250});
    // The inner gradient is inset 1.5 pixels, leaving a white rim around it.
    FillPolygon(tag, RoundedRect(1.5, 1.5, 29, 14, 3),
                VerticalGradient(1, Scale(body, 1.3), 16, Scale(body, 0.8)));
    // Frame 0 only: the two rings as one even-odd list fill just the rim, greying the white
    // border.
    if (frame == 0)
        FillPolygon(
            tag, std::vector<std::vector<Pt>>{RoundedRect(0, 0, 32, 17, 4), RoundedRect(1.5, 1.5, 29, 14, 3)},
            Rgb{120, 120, 120});
    TextStyle style;
    style.Family = PlainFont;
    style.Size = 13;
    style.Top = style.Bottom = frame == 0 ? Rgb{190, 190, 190} : Rgb{255, 255, 255};
    style.Outline = 1;
    style.OutlineColour = Scale(body, 0.5);
    // Centred on the tag's middle, (16, 8.5).
    DrawText(tag, text, style, 16, 8.5);
    MakeOpaque(tag);
    return tag;
}

}  // namespace

// Files are named from each look's code, such as select/grey-<code>.bmp, and each frame number,
// such as select/1p-0.bmp.
void AddSelectionPictures(PackWriter& pack) {
    pack.Add("select/background.bmp", Background());
    for (const FighterLook& look : FighterLooks()) {
        const Image colour = SelectPortrait(look);
        pack.Add("select/colour-" + std::string(look.Code) + ".bmp", colour);
        pack.Add("select/grey-" + std::string(look.Code) + ".bmp", GreyPortrait(look));
    }
    for (int frame = 0; frame < 3; ++frame) {
        pack.Add("select/1p-" + std::to_string(frame) + ".bmp", Marker("1P", Red1P, frame));
        pack.Add("select/2p-" + std::to_string(frame) + ".bmp", Marker("2P", Blue2P, frame));
    }
}

}  // namespace assetgen::screens
