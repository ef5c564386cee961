#pragma once
#include <array>

#include "platform/forms.h"

namespace talvara {

// The main menu: the program's start-up and shut-down, and the five items.
class Menu1Screen : public platform::Screen {
public:
    Menu1Screen();
    static Menu1Screen& Get();

    void ResetControls() override;
    void Load() override;
    void Unload() override;
    void KeyDown(int code) override;
    void Paint(platform::Surface& frame) override;

    // Off for the quick way into a fight (--fight): no title program then.
    bool StartsTitleProgram = true;
    int16_t MenuIndex = 0;
    platform::Timer DelayRunTitle, Delay;

    bool ItemPictureVisible(int item, int picture) const { return items_[item][picture].Visible; }

private:
    platform::PictureBox background_, StartTitle;
    std::array<std::array<platform::PictureBox, 3>, 5> items_;  // Mode, Level, Control, Play, Exit1
};

}  // namespace talvara
