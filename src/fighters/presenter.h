#pragma once
#include <cstdint>
#include <string>

#include "platform/surface.h"

namespace talvara {

// A fighter's sprite sheets, one set per player.
enum class Sheet : uint8_t {
    PStand, Walk, Stand, KStand, Sit, KSit, Jump, PSit, KJump, Jump2,
    Sp, Sp1, APunch, Punch, Winner, Loss, Block, Name, TLoss,
};
constexpr int SheetCount = 19;

// The fight's own pictures besides the fighters' sheets.
enum class HudPicture : uint8_t {
    ClockOnes, ClockTens, Pause, Ground, Backdrop, Bar, Power2, Power1, Cloud1, Cloud2, Shadow1, Shadow2,
};
constexpr int HudPictureCount = 12;

// What a pass does to the outside world: draws into the back buffer and effects. The drawing one
// throws ErrorReport when a draw or an effect fails; the silent one, for passes computed again,
// does nothing at all.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) = 0;
    virtual void DrawHud(HudPicture picture, platform::Rect src, int x, int y) = 0;
    virtual void PlayEffect(int player, const std::string& file) = 0;
};

class SilentPresenter final : public Presenter {
public:
    void DrawSheet(int, Sheet, platform::Rect, int, int) override {}
    void DrawHud(HudPicture, platform::Rect, int, int) override {}
    void PlayEffect(int, const std::string&) override {}
};

}  // namespace talvara
