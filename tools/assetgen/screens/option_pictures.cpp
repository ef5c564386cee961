#include <string>

#include "screens/choice_plates.h"
#include "screens/control_layouts.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int PanelWidth = 418, PanelHeight = 379;

TextStyle InstructionStyle() {
    TextStyle style;
    style.Family = PlainFont;
    style.Size = 15;
    style.Top = {255, 244, 210};
    style.Bottom = {240, 200, 120};
    style.ShadowX = style.ShadowY = 1;
    style.ShadowColour = {20, 4, 4};
    return style;
}

// The three option screens share it; their choices sit at y 45 to 105 (control) or 157 to 215
// (mode, level), so the instruction line goes between.
Image OptionPanel(bool levelNote, const char* instruction = "Choose with ← and →, then press Enter") {
    Image panel = OrnamentalPanel(PanelWidth, PanelHeight);
    Flourish(panel, PanelWidth / 2.0, 28, 120);
    DrawText(panel, instruction, InstructionStyle(), PanelWidth / 2.0, 131);
    if (levelNote) {
        TextStyle note = InstructionStyle();
        note.Top = note.Bottom = {255, 190, 150};
        DrawText(panel, "HARD can be chosen only in VS COM mode", note, PanelWidth / 2.0, 250);
    }
    Flourish(panel, PanelWidth / 2.0, 330, 150);
    return panel;
}

// The online screen writes its own lines, so its panel has the flourishes and no instruction.
Image OnlinePanel() {
    Image panel = OrnamentalPanel(PanelWidth, PanelHeight);
    Flourish(panel, PanelWidth / 2.0, 28, 120);
    Flourish(panel, PanelWidth / 2.0, 330, 150);
    return panel;
}

}  // namespace

void AddOptionPictures(PackWriter& pack) {
    pack.Add("online/panel.bmp", OnlinePanel());
    const Image panel = OptionPanel(false);
    pack.Add("options/panel.bmp", panel);
    pack.Add("options/panel-level.bmp", OptionPanel(true));
    // The mode screen has a second row below its choices.
    pack.Add("options/panel-mode.bmp", OptionPanel(false, "Choose with ←, → and ↓, then press Enter"));
    const char* const choices[6][2] = {{"vscom", "VS COM"}, {"vsman", "VS MAN"},     {"normal", "NORMAL"},
                                       {"hard", "HARD"},    {"online", "ONLINE"},    {"training", "TRAINING"}};
    uint32_t seed = 60;
    for (const auto& choice : choices) {
        ++seed;
        pack.Add("options/" + std::string(choice[0]) + "-lit.bmp", WordChoice(choice[1], true, seed));
        pack.Add("options/" + std::string(choice[0]) + "-dim.bmp", WordChoice(choice[1], false, seed));
    }
    pack.Add("options/keyboard-lit.bmp", KeyboardChoice(true));
    pack.Add("options/keyboard-dim.bmp", KeyboardChoice(false));
    pack.Add("options/joystick-lit.bmp", JoystickChoice(true));
    pack.Add("options/joystick-dim.bmp", JoystickChoice(false));
    pack.Add("options/keys-layout.bmp", KeysLayout(panel));
    pack.Add("options/joystick-layout.bmp", JoystickLayout(panel));
}

}  // namespace assetgen::screens
