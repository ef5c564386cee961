/*
 * Renders a UTF-8 string into an 8-bit coverage mask with FreeType, and blends such a mask into an
 * RGB565 Surface in one colour. RenderText looks up the font file and measures the text in a first
 * pass over the glyph advances. It then sizes the mask to that width and to the font's ascent plus
 * descent, and draws each glyph at its pen position. BlendText mixes the mask into the frame
 * channel by channel, clipping to the frame and to maxRows.
 */
#include "platform/font_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "platform/error_report.h"

namespace talvara::platform {
namespace {

// The lead byte sets how many continuation bytes follow and which of its own bits are kept: C3 A9
// gives (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the string keeps the bits read so
// far.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

FT_Library Library() {
    // The library is made on first use and kept for the process; if starting it throws, the next
    // call tries again.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw ErrorReport("cannot start the font renderer");
        return lib;
    }();
    return library;
}

}  // namespace

TextMask RenderText(const std::string& family, int pixelSize, bool bold, const std::string& utf8) {
    const std::string file = FindFontFile(family, bold);
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), file.c_str(), 0, &face) != 0)
        throw ErrorReport(file + ": cannot load the font");
    // Closes the face on every way out, including the throws below.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> owner(face, FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const std::u32string text = DecodeUtf8(utf8);

    // Metrics are 26.6 fixed point, so >> 6 gives whole pixels; the descender is negative, so its
    // sign is flipped.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    // First pass for the width, second to draw.
    int width = 0;
    for (char32_t cp : text) {
        // A character the font cannot load adds no width, and the drawing pass skips it too.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) continue;
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    TextMask mask;
    // Leaves one pixel of margin on each side, with the pen starting at 1; the max keeps an empty
    // string to a 1-pixel mask.
    mask.Width = std::max(width + 2, 1);
    mask.Height = std::max(ascent + descent, 1);
    mask.Baseline = ascent;
    mask.Alpha.assign(static_cast<size_t>(mask.Width) * mask.Height, 0);
    int penX = 1;
    for (char32_t cp : text) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = penX + g->bitmap_left + static_cast<int>(col);
                const int y = ascent - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.Width || y >= mask.Height) continue;
                uint8_t& a = mask.Alpha[static_cast<size_t>(y) * mask.Width + x];
                // Where glyphs overlap, the stronger coverage is kept rather than the two being
                // added.
                a = std::max(a, g->bitmap.buffer[row * g->bitmap.pitch + col]);
            }
        penX += static_cast<int>(g->advance.x >> 6);
    }
    return mask;
}

void BlendText(Surface& frame, const TextMask& mask, int left, int top, int maxRows, uint16_t colour) {
    // Mixed per 16-bit channel: red and blue have 5 bits, green 6.
    auto mix = [](uint16_t under, uint16_t over, unsigned a) {
        auto channel = [&](int shift, unsigned bits) {
            const unsigned u = (under >> shift) & bits, o = (over >> shift) & bits;
            // Each channel is mixed as u + (o - u) * a / 255, rounded: red 0 under red 31 at a =
            // 128 gives (31 * 128 + 127) / 255 = 16.
            return ((u * (255 - a) + o * a + 127) / 255) << shift;
        };
        return static_cast<uint16_t>(channel(11, 31) | channel(5, 63) | channel(0, 31));
    };
    for (int y = 0; y < mask.Height && y < maxRows; ++y) {
        const int py = top + y;
        if (py < 0 || py >= frame.Height()) continue;
        uint16_t* row = frame.Row(py);
        for (int x = 0; x < mask.Width; ++x) {
            const int px = left + x;
            const uint8_t a = mask.At(x, y);
            if (a == 0 || px < 0 || px >= frame.Width()) continue;
            // Full coverage writes the colour directly, and pixels with a of 0 were already
            // skipped above.
            row[px] = a == 255 ? colour : mix(row[px], colour, a);
        }
    }
}

}  // namespace talvara::platform
