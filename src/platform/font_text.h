#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace talvara::platform {

// Text rendered from a real font as coverage values (0 = none, 255 = full), one byte a pixel.
struct TextMask {
    int Width = 0, Height = 0;
    int Baseline = 0;  // rows from the top to the baseline
    std::vector<uint8_t> Alpha;
    uint8_t At(int x, int y) const { return Alpha[static_cast<size_t>(y) * Width + x]; }
};

// The font file that fontconfig answers for a family name (and weight); throws ErrorReport when
// fontconfig has no font at all.
std::string FindFontFile(const std::string& family, bool bold);

// Renders UTF-8 text with the font fontconfig picks for `family`, `pixelSize` pixels high (the
// em size), anti-aliased. Throws ErrorReport when the font cannot be loaded.
TextMask RenderText(const std::string& family, int pixelSize, bool bold, const std::string& utf8);

// Draws text in `colour` over what the frame already shows, with its top left at (left, top),
// each pixel mixed by the glyphs' coverage so that the edges are smooth; rows of the mask from
// `maxRows` on, and pixels outside the frame, are left out.
void BlendText(Surface& frame, const TextMask& mask, int left, int top, int maxRows, uint16_t colour);

}  // namespace talvara::platform
