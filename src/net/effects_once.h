#pragma once
// Sound effects across rollbacks: a pass computed again plays only what it did not play the first
// time, and an effect that would now come more than three passes late is dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "fighters/presenter.h"

namespace talvara::net {

constexpr int MaxEffectLatePasses = 3;

class EffectsOnce final : public Presenter {
public:
    // The pass about to run, where its effects go, and whether it is drawn (only the newest is).
    void Begin(int32_t pass, int32_t newestPass, Presenter& target, bool draw);
    // Effects of passes before `pass` can no longer come again.
    void Forget(int32_t pass);
    uint64_t Dropped() const { return dropped_; }

    void DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) override;
    void DrawHud(HudPicture picture, platform::Rect src, int x, int y) override;
    void PlayEffect(int player, const std::string& file) override;

private:
    struct Played {
        int32_t Pass;
        int Player;
        std::string File;
        int Nth;  // the same effect twice in one pass plays twice
        bool operator==(const Played&) const = default;
    };
    std::vector<Played> played_;
    std::vector<Played> thisPass_;
    Presenter* target_ = nullptr;
    bool draw_ = false;
    int32_t pass_ = 0, newestPass_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace talvara::net
