#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/surface.h"

namespace talvara {

// The fight's display objects: the back buffer every draw goes into, the picture on screen, and
// the off-screen surfaces loaded from the fight's BMP files.
class FightDisplay {
public:
    // Creates the back buffer; throws ErrorReport when the display cannot be taken.
    void IniciaDirectDraw();
    // Loads a BMP file as a colour-keyed surface owned by `owner` (1 or 2 for a player's own
    // pictures, 0 otherwise); `progress` is the loading bar's width, for the trace.
    const platform::Surface* LoadBitmapSurface(const std::string& PicturePath, int owner, int progress);
    // The colour-keyed fast blit into the back buffer; false, drawing nothing, outside either surface.
    // The copies wait for the flip, which makes them in one go, skipping what later ones cover and
    // what the last frame's blits already drew.
    bool BltFast(int x, int y, const platform::Surface& source, platform::Rect src);
    void Flip();
    // Shows the last presented frame with a picture over it, without touching the back buffer.
    void ShowOverFrame(const platform::Surface& source, platform::Rect src, int x, int y);
    // Releases the back buffer and every surface, in the order of the fight screen's unload.
    void Release();

private:
    struct Loaded {
        platform::Surface Picture;
        int Owner;
    };
    int OwnerOf(const platform::Surface& surface) const;
    std::optional<platform::Surface> backBuffer_;
    platform::DrawList drawList_{platform::ScreenWidth, platform::ScreenHeight};
    std::vector<std::unique_ptr<Loaded>> surfaces_;
};

}  // namespace talvara
