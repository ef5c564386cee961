#include "screens/choice_plates.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int PanelWidth = 418, PanelHeight = 379;
// The countdown digit's label; the game writes the digit over a plain field here.
constexpr int DigitX = 146, DigitY = 82, DigitWidth = 128, DigitHeight = 122;

Image ContinuePanel() {
    Image panel = OrnamentalPanel(PanelWidth, PanelHeight);
    TextStyle title;
    title.Size = 36;
    title.Spacing = 3;
    title.Top = {255, 246, 196};
    title.Bottom = {214, 128, 24};
    title.Outline = 2;
    title.OutlineColour = {58, 22, 4};
    title.ShadowX = title.ShadowY = 3;
    title.ShadowColour = {20, 4, 4};
    DrawText(panel, "CONTINUE", title, PanelWidth / 2.0, 48);
    GoldFrame(panel, DigitX, DigitY, DigitWidth, DigitHeight, 8);
    FillPolygon(panel, RoundedRect(DigitX - 1, DigitY - 1, DigitWidth + 2, DigitHeight + 2, 8),
                Rgb{26, 6, 8});
    panel.FillRect(DigitX, DigitY, DigitWidth, DigitHeight, {26, 6, 8});
    TextStyle line;
    line.Family = PlainFont;
    line.Size = 15;
    line.Top = {255, 244, 210};
    line.Bottom = {240, 200, 120};
    line.ShadowX = line.ShadowY = 1;
    line.ShadowColour = {20, 4, 4};
    DrawText(panel, "Choose with ← and →, then press Enter", line, PanelWidth / 2.0, 310);
    line.Size = 13;
    line.Top = line.Bottom = {255, 190, 150};
    DrawText(panel, "A run can be continued only once.", line, PanelWidth / 2.0, 333);
    return panel;
}

Image GameOver() {
    Image image(569, 196);
    TextStyle style;
    style.Size = 96;
    style.Spacing = 4;
    style.Top = {255, 236, 210};
    style.Bottom = {190, 10, 10};
    style.Outline = 4;
    style.OutlineColour = {50, 0, 0};
    style.ShadowX = 6, style.ShadowY = 6;
    style.ShadowColour = {90, 70, 70};
    style.Size = FitSize("GAME OVER", style, 569 - 16);
    DrawText(image, "GAME OVER", style, 284, 96);
    return image;
}

}  // namespace

void AddArcadePictures(PackWriter& pack) {
    pack.Add("continue/panel.bmp", ContinuePanel());
    pack.Add("continue/yes-lit.bmp", WordChoice("YES", true, 91));
    pack.Add("continue/yes-dim.bmp", WordChoice("YES", false, 91));
    pack.Add("continue/no-lit.bmp", WordChoice("NO", true, 92));
    pack.Add("continue/no-dim.bmp", WordChoice("NO", false, 92));
    pack.Add("gameover/gameover.bmp", GameOver());
}

}  // namespace assetgen::screens
