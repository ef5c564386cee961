#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara::testing {

struct DrawCall {
    std::string Sheet;  // "p1-stand", "p2-jump2", ...
    platform::Rect Src;
    int X, Y;
    int Frame;
    int Cell(int cellWidth = 140) const { return Src.Left / cellWidth; }
};

struct EffectCall {
    int Player;
    std::string File;
    int Frame;
};

// Records what the fighters draw and play, on sheets at the sizes of the game's pictures. A draw
// fails as the back buffer's does: a rectangle that leaves its sheet or a cell that leaves the
// 640 x 480 screen throws.
class FakeFightIo : public Presenter {
public:
    std::vector<DrawCall> Draws;
    std::vector<EffectCall> Effects;
    int CurrentFrame = 0;

    void DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) override;
    void DrawHud(HudPicture, platform::Rect, int, int) override {}
    void PlayEffect(int player, const std::string& file) override {
        Effects.push_back({player, file, CurrentFrame});
    }

    std::vector<DrawCall> DrawsOf(const std::string& sheet) const;
    int CountEffects(int player, const std::string& file) const;
    void Clear();
};

// Player 1's or player 2's variables, flags, and the name FakeSheets gives its pictures.
Fighter& Player(FightState& fight, int player);
ControlFlags& FlagsOf(FightState& fight, int player);
std::string SheetOf(int player, const std::string& name);

// "LRUDPK" letters to held flags.
ControlFlags Held(const std::string& letters);

// The fighters' part of a frame, in the order the fight loop runs it, on a fresh fight.
class FighterBench {
public:
    FighterBench();
    FightState Fight;
    FakeFightIo Io;

    // Runs frame CurrentFrame + 1.
    void Frame();
    void Frames(int n);
    // Frames until `done` holds after one, at most `limit`; returns how many ran.
    template <class Done>
    int FramesUntil(Done done, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (done()) return n;
        }
        return -1;
    }
};

}  // namespace talvara::testing
