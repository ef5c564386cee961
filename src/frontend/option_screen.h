#pragma once
#include <array>
#include <string>

#include "platform/forms.h"

namespace talvara {

// The shared design of Mode1, Level1 and Control1: a 417 x 379 window over the right part of the
// menu, two choices each with a lit picture and a dimmed picture lying over it.
class OptionScreen : public platform::Screen {
public:
    // The window's place over the menu: 2980 and 1110 twips. The online screen takes it too.
    static constexpr platform::Rect WindowBounds = {199, 74, 199 + 417, 74 + 379};

    struct ChoicePictures {
        std::string Lit, Dim;
        int X, Y;
    };
    OptionScreen(std::string name, std::string background, std::array<ChoicePictures, 2> choices);

    void ResetControls() override;
    void Paint(platform::Surface& frame) override;

    // The selected choice is the one whose dimmed picture is hidden.
    void Select(int choice);
    int Selected() const { return Picture2[0].Visible ? 1 : 0; }

protected:
    // Extra controls of one screen, painted over the choices.
    virtual void PaintExtras(platform::Surface&) {}

    std::array<platform::PictureBox, 2> Picture1, Picture2;

private:
    std::string backgroundName_;
    std::array<ChoicePictures, 2> choices_;
    platform::PictureBox background_;
};

}  // namespace talvara
