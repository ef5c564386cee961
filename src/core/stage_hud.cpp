/*
 * Draws the stage's layers and the HUD each pass, keeping the scroll offsets they read within the
 * pictures' ranges.
 */
#include "core/stage_hud.h"

namespace talvara {

int16_t HalfToEven(int16_t value) {
    if (value % 2 == 0) return static_cast<int16_t>(value / 2);
    const int down = value >= 0 ? value / 2 : (value - 1) / 2;  // floor of the half
    // An odd value's half ends in .5, so the floor's even neighbour is taken: 7 gives 3, rounded
    // up to 4; -3 gives -2.
    return static_cast<int16_t>(down % 2 == 0 ? down : down + 1);
}

void DrawStageAndHud(FightState& f, Presenter& io) {
    // CloudTick runs 1 to 4, so the clouds move one pixel every four passes and wrap from 640 to
    // 1.
    if (f.CloudTick > 3) {
        f.CloudTick = 0;
        if (++f.CloudScroll == 640) f.CloudScroll = 1;
    }
    ++f.CloudTick;
    // The picture's part from 640 - CloudScroll on is drawn at the left edge and the rest after
    // it, so the sky wraps round.
    io.DrawHud(HudPicture::Cloud1, {0, 0, 640 - f.CloudScroll, 270}, f.CloudScroll, 0);
    io.DrawHud(HudPicture::Cloud2, {640 - f.CloudScroll, 0, 640, 270}, 0, 0);

    f.BackdropScroll = HalfToEven(f.StageScroll);
    if (f.BackdropScroll > 80) f.BackdropScroll = 80;
    if (f.BackdropScroll < 0) f.BackdropScroll = 0;
    io.DrawHud(HudPicture::Backdrop, {f.BackdropScroll, 0, f.BackdropScroll + 640, 250}, 0, 90);

    if (f.StageScroll > 160) f.StageScroll = 160;
    if (f.StageScroll < 0) f.StageScroll = 0;
    io.DrawHud(HudPicture::Ground, {f.StageScroll, 0, f.StageScroll + 640, 150}, 0, 330);

    io.DrawHud(HudPicture::Bar, {0, 0, 640, 49}, 0, 0);
    // Each digit is a 27-pixel cell of a strip, digit d at x = 27d.
    io.DrawHud(HudPicture::ClockTens, {27 * f.TimeTens, 2, 27 * f.TimeTens + 27, 24}, 295, 12);
    io.DrawHud(HudPicture::ClockOnes, {27 * f.TimeOnes, 2, 27 * f.TimeOnes + 27, 24}, 318, 12);
    io.DrawSheet(1, Sheet::Name, {0, 2, 152, 44}, 0, 35);
    io.DrawSheet(2, Sheet::Name, {0, 2, 152, 44}, 487, 35);
    io.DrawHud(HudPicture::Shadow1, {0, 0, 69, 18}, f.Player1.X + 13, 390);
    io.DrawHud(HudPicture::Shadow2, {0, 0, 69, 18}, f.Player2.X + 60, 390);
}

}  // namespace talvara
