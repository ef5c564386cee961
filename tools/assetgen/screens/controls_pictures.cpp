/*
 * Builds the controls screen's fixed pictures and adds them to the pack: a 640 x 480 ornamental
 * panel with the title, the two player headings, every row name and two help lines, plus two dark
 * wood plates for the cursor. Only labels are painted here; the screen draws each value itself at
 * the places set by the constants below, so a row moved here must be moved in the screen's table
 * too.
 */
#include <string>

#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/text_art.h"
#include "screens/wood.h"

namespace assetgen::screens {
namespace {

constexpr int Width = 640, Height = 480;
constexpr Rgb Cream{250, 236, 200};
constexpr Rgb Red1P{240, 70, 60};
constexpr Rgb Blue2P{90, 150, 255};

// Where the controls screen puts its rows; the screen's own table of places must agree.
constexpr int NameX = 44;
constexpr int Player1X = 300, Player2X = 506;
// Rows step 21 pixels from 88, so the ten rows start at 88, 109, ... 277 (88 + 9 x 21); the last
// ends before the test row's flourish at 312 (TestRowTop - 6).
constexpr int FirstRowTop = 88, RowStep = 21;
constexpr int TestRowTop = 318, DisplayRowTop = 344;

TextStyle Style(int size, Rgb colour, bool bold) {
    TextStyle style;
    style.Family = bold ? DisplayFont : PlainFont;
    style.Bold = bold;
    style.Size = size;
    style.Top = Scale(colour, 1.25);
    style.Bottom = colour;
    style.ShadowX = style.ShadowY = 1;
    style.ShadowColour = {20, 4, 4};
    return style;
}

void RowName(Image& panel, const std::string& name, int top) {
    // The name goes 10 below the row's top, about halfway down its 21-pixel row, left-aligned at
    // NameX.
    DrawText(panel, name, Style(13, Cream, false), NameX, top + 10, Align::Left);
}

Image ControlsPanel() {
    Image panel = OrnamentalPanel(Width, Height);
    TextStyle title = Style(26, {236, 196, 96}, true);
    title.Outline = 1;
    title.OutlineColour = {40, 10, 4};
    DrawText(panel, "CONTROLS", title, Width / 2.0, 36);
    Flourish(panel, Width / 2.0, 58, 200);
    DrawText(panel, "PLAYER 1", Style(15, Red1P, true), Player1X, 76);
    DrawText(panel, "PLAYER 2", Style(15, Blue2P, true), Player2X, 76);
    const char* const rows[] = {"DEVICE", "LEFT", "RIGHT", "UP",           "DOWN",
                                "PUNCH",  "KICK", "PAUSE", "DEFAULT KEYS", "LAPTOP KEYS"};
    int top = FirstRowTop;
    for (const char* row : rows) {
        RowName(panel, row, top);
        top += RowStep;
    }
    Flourish(panel, Width / 2.0, TestRowTop - 6, 250);
    RowName(panel, "INPUT TEST", TestRowTop);
    Flourish(panel, Width / 2.0, DisplayRowTop - 4, 250);
    const char* const display[] = {"WINDOW SCALE", "SCALING", "VSYNC"};
    // The display rows start 2 below DisplayRowTop so they clear the flourish drawn 4 above it:
    // WINDOW SCALE at 346, SCALING at 367, VSYNC at 388.
    top = DisplayRowTop + 2;
    for (const char* row : display) {
        RowName(panel, row, top);
        top += RowStep;
    }
    DrawText(panel, "↑ ↓ choose   ← → player or value   Enter change   Esc back",
             Style(12, {220, 190, 150}, false), Width / 2.0, 438);
    DrawText(panel, "Alt+Enter or F11: fullscreen or a window", Style(11, {220, 190, 150}, false),
             Width / 2.0, 454);
    return panel;
}

}  // namespace

void AddControlsPictures(PackWriter& pack) {
    pack.Add("controls/panel.bmp", ControlsPanel());
    // The cursor: a dark plate behind the chosen value, narrow for one player, wide for both.
    pack.Add("controls/cursor.bmp", WoodPlate(190, 20, Wood::Dark, true, 91));
    pack.Add("controls/cursor-wide.bmp", WoodPlate(400, 20, Wood::Dark, true, 92));
}

}  // namespace assetgen::screens
