/*
 * Draws a window of two choices over a background picture: each choice has a lit picture that is
 * always shown and a dimmed picture over it, and Select hides the chosen one's dimmed picture
 * while showing the other's. ResetControls starts with only choice 1 dimmed, so choice 0 begins
 * selected, and Paint draws onto a window-sized surface before PaintExtras and the copy into the
 * frame.
 */
#include "frontend/option_screen.h"

#include "frontend/screen_pictures.h"

namespace talvara {
OptionScreen::OptionScreen(std::string name, std::string background, std::array<ChoicePictures, 2> choices)
    : platform::Screen(std::move(name), WindowBounds),
      backgroundName_(std::move(background)),
      choices_(std::move(choices)) {}

void OptionScreen::ResetControls() {
    background_ = {&ScreenPicture(backgroundName_), 0, 0, true};
    for (int i = 0; i < 2; ++i) {
        Picture1[i] = {&ScreenPicture(choices_[i].Lit), choices_[i].X, choices_[i].Y, true};
        Picture2[i] = {&ScreenPicture(choices_[i].Dim), choices_[i].X, choices_[i].Y, i == 1};
    }
}

void OptionScreen::Select(int choice) {
    // choice must be 0 or 1, since 1 - choice names the other picture.
    Picture2[choice].Visible = false;
    Picture2[1 - choice].Visible = true;
}

void OptionScreen::Paint(platform::Surface& frame) {
    // Painted apart first, so that the panel is cut at the window's edge.
    platform::Surface window(bounds_.Width(), bounds_.Height());
    background_.Paint(window, 0, 0);
    for (const auto& picture : Picture1) picture.Paint(window, 0, 0);
    for (const auto& picture : Picture2) picture.Paint(window, 0, 0);
    PaintExtras(window);
    frame.CopyClipped(bounds_.Left, bounds_.Top, window);
}

}  // namespace talvara
