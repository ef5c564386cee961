/*
 * Wraps the real presenter one pass at a time. Begin must come first and sets the target, and
 * draws are passed on only for the pass being drawn. Each effect is remembered by pass, player,
 * file and count, so a pass that runs again skips what it already played.
 */
#include "net/effects_once.h"

#include <algorithm>

namespace talvara::net {

void EffectsOnce::Begin(int32_t pass, int32_t newestPass, Presenter& target, bool draw) {
    pass_ = pass, newestPass_ = newestPass, target_ = &target, draw_ = draw;
    thisPass_.clear();
}

void EffectsOnce::Forget(int32_t pass) {
    std::erase_if(played_, [&](const Played& p) { return p.Pass < pass; });
}

void EffectsOnce::DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) {
    if (draw_) target_->DrawSheet(player, sheet, src, x, y);
}

void EffectsOnce::DrawHud(HudPicture picture, platform::Rect src, int x, int y) {
    if (draw_) target_->DrawHud(picture, src, x, y);
}

void EffectsOnce::PlayEffect(int player, const std::string& file) {
    const int nth = static_cast<int>(std::count_if(thisPass_.begin(), thisPass_.end(), [&](const Played& p) {
        return p.Player == player && p.File == file;
    }));
    Played effect{pass_, player, file, nth};
    thisPass_.push_back(effect);
    // Already played by an earlier run of this pass.
    if (std::find(played_.begin(), played_.end(), effect) != played_.end()) return;
    played_.push_back(std::move(effect));
    // The effect is recorded before the lateness check, so a dropped effect stays dropped on later
    // reruns. Example: with the newest pass at 10, effects of pass 6 are dropped and those of pass
    // 7 are played.
    if (newestPass_ - pass_ > MaxEffectLatePasses) {
        ++dropped_;
        return;
    }
    target_->PlayEffect(player, file);
}

}  // namespace talvara::net
