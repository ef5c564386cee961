/*
 * Builds the training displays' atlas and turns text and solid blocks into source rectangles and
 * screen places on it. The atlas holds one band of glyphs per ink, with each character at column
 * (code - 32) * GlyphWidth. Below the bands is one row of BlockSize squares, one per swatch. Build
 * must run before the blits are drawn. Text and Fill only append rectangles to `out`.
 */
#include "training/overlay_atlas.h"

#include <algorithm>
#include <array>

#include "platform/backend.h"
#include "platform/font_text.h"

namespace talvara {
namespace {
// Codes 32 to 126: the printable ASCII characters.
constexpr int FirstChar = 32, CharCount = 95;
constexpr int InkCount = 4, BlockCount = 10;
constexpr int GlyphsHeight = InkCount * OverlayAtlas::GlyphHeight;

// Indexed by the Ink value, so the order must match the enum's.
uint16_t InkColour(Ink ink) {
    static const std::array<uint16_t, InkCount> colours = {
        platform::Rgb565(240, 240, 240), platform::Rgb565(255, 220, 60), platform::Rgb565(255, 80, 70),
        platform::Rgb565(90, 230, 110)};
    return colours[static_cast<size_t>(ink)];
}

// Indexed by the Swatch value: ten colours for the ten swatches, in the enum's order.
uint16_t BlockColour(Swatch block) {
    static const std::array<uint16_t, BlockCount> colours = {
        platform::Rgb565(16, 16, 28),   platform::Rgb565(70, 70, 80),   platform::Rgb565(60, 140, 230),
        platform::Rgb565(240, 60, 60),  platform::Rgb565(240, 170, 40), platform::Rgb565(200, 60, 200),
        platform::Rgb565(60, 200, 200), platform::Rgb565(120, 200, 80), platform::Rgb565(255, 230, 90),
        platform::Rgb565(255, 80, 70)};
    return colours[static_cast<size_t>(block)];
}
}  // namespace

void OverlayAtlas::Build() {
    // Wide enough for the longer row: 95 glyphs of 7 (665) against 10 blocks of 64 (640). High
    // enough for four bands of 12 plus a block row (112).
    atlas_ = platform::Surface(std::max(CharCount * GlyphWidth, BlockCount * BlockSize),
                               GlyphsHeight + BlockSize, "training-displays");
    atlas_.Fill(0);
    for (int c = 0; c < CharCount; ++c) {
        if (c == 0) continue;  // the space is the panel alone
        const platform::TextMask mask = platform::RenderText(
            "DejaVu Sans Mono", 11, true, std::string(1, static_cast<char>(FirstChar + c)));
        // Puts the glyph's baseline at row 9 of its cell; a mask reaching more than 9 rows above
        // its baseline starts at the cell's top.
        const int top = std::max(0, 9 - mask.Baseline);
        for (int ink = 0; ink < InkCount; ++ink)
            for (int y = 0; y < std::min(mask.Height, GlyphHeight - top); ++y)
                for (int x = 0; x < std::min(mask.Width, GlyphWidth); ++x)
                    if (mask.At(x, y) > 100)
                        atlas_.Row(ink * GlyphHeight + top + y)[c * GlyphWidth + x] = InkColour(Ink(ink));
    }
    for (int b = 0; b < BlockCount; ++b)
        atlas_.FillRect({b * BlockSize, GlyphsHeight, (b + 1) * BlockSize, GlyphsHeight + BlockSize},
                        BlockColour(Swatch(b)));
    atlas_.PrepareColourKey();
}

void OverlayAtlas::Text(std::vector<OverlayBlit>& out, const std::string& text, int x, int y, Ink ink) const {
    const int width = static_cast<int>(text.size()) * GlyphWidth;
    // Leaves room for the panel's margin on the right and bottom edges.
    x = std::clamp(x, 0, platform::ScreenWidth - width - 2);
    y = std::clamp(y, 0, platform::ScreenHeight - GlyphHeight - 2);
    // The panel reaches one pixel beyond the text on every side.
    Fill(out, Swatch::Panel, x - 1, y - 1, width + 2, GlyphHeight + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]) - FirstChar;
        // The space, control codes and bytes above 126 add no blit, so they show the bare panel.
        if (c <= 0 || c >= CharCount) continue;
        // The ink picks the band of glyphs.
        const int row = static_cast<int>(ink) * GlyphHeight;
        out.push_back({{c * GlyphWidth, row, (c + 1) * GlyphWidth, row + GlyphHeight},
                       x + static_cast<int>(i) * GlyphWidth,
                       y});
    }
}

void OverlayAtlas::Fill(std::vector<OverlayBlit>& out, Swatch block, int x, int y, int w, int h) const {
    // The place is kept on the screen and the size cut at its edges; a size of zero or less adds
    // no blits.
    x = std::clamp(x, 0, platform::ScreenWidth);
    y = std::clamp(y, 0, platform::ScreenHeight);
    w = std::min(w, platform::ScreenWidth - x);
    h = std::min(h, platform::ScreenHeight - y);
    const int left = static_cast<int>(block) * BlockSize;
    // Tiles of BlockSize from the top left, with the last ones cut: a width of 150 gives tiles of
    // 64, 64 and 22.
    for (int ty = 0; ty < h; ty += BlockSize)
        for (int tx = 0; tx < w; tx += BlockSize) {
            const int tw = std::min(BlockSize, w - tx), th = std::min(BlockSize, h - ty);
            out.push_back({{left, GlyphsHeight, left + tw, GlyphsHeight + th}, x + tx, y + ty});
        }
}

}  // namespace talvara
