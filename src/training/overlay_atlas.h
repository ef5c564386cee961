#pragma once
// The training displays' one picture: glyphs in a few colours and solid colour blocks. Every
// display is a set of blits from it, so that it goes through the fight's own blitter after the
// pass's draws.
#include <string>
#include <vector>

#include "platform/surface.h"

namespace talvara {

struct OverlayBlit {
    platform::Rect Src;
    int X, Y;
};

enum class Ink : uint8_t { White, Yellow, Red, Green };
// Solid blocks: a panel behind text, and one colour per meter phase.
enum class Swatch : uint8_t { Panel, Idle, WindUp, Active, Recovery, Hit, Blocking, Air, Reach, Miss };

class OverlayAtlas {
public:
    static constexpr int GlyphWidth = 7, GlyphHeight = 12;
    static constexpr int BlockSize = 64;

    // Renders the glyphs once; throws ErrorReport when no font can be loaded.
    void Build();
    bool Built() const { return atlas_.Width() > 0; }
    const platform::Surface& Picture() const { return atlas_; }

    // Text from (x, y), printable ASCII only, on a dark panel; kept inside the screen.
    void Text(std::vector<OverlayBlit>& out, const std::string& text, int x, int y, Ink ink) const;
    // A w x h block (tiled where larger than a block), kept inside the screen.
    void Fill(std::vector<OverlayBlit>& out, Swatch block, int x, int y, int w, int h) const;

private:
    platform::Surface atlas_;
};

}  // namespace talvara
