/*
 * Turns UTF-8 text into glyphs placed in pixels, using the face that fontconfig matches to a
 * sample when the font is built. Itemise cuts the text into runs of one script each. Shape shapes
 * each run with HarfBuzz over FreeType and carries one pen across them all. Render and Wrap both
 * work from what Shape returns. Positions are 26.6 fixed point and are shifted right by 6 into
 * whole pixels, which rounds towards minus infinity.
 */
#include "platform/sdl/shaped_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <sstream>

#include "platform/error_report.h"
#include "platform/font_match.h"

namespace talvara::platform {
namespace {

struct Run {
    unsigned Start = 0, Length = 0;  // bytes
    hb_script_t Script = HB_SCRIPT_COMMON;
};

// The characters of `utf8` as HarfBuzz decodes them, each with its byte offset.
std::vector<hb_glyph_info_t> Characters(const std::string& utf8) {
    // Adding text to a buffer without shaping it leaves one info per code point, with the code
    // point in codepoint and its byte offset in cluster.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<hb_glyph_info_t> out(infos, infos + count);
    hb_buffer_destroy(buffer);
    return out;
}

// Runs of one script each; spaces, digits and marks belong to the run they stand in.
std::vector<Run> Itemise(const std::string& utf8) {
    std::vector<Run> runs;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (const hb_glyph_info_t& c : Characters(utf8)) {
        const hb_script_t script = hb_unicode_script(unicode, c.codepoint);
        const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
        // A run that is still COMMON takes the script of the next real letter instead of ending,
        // so leading spaces or digits join the run after them; e.g. "ab กข" gives a Latin run at
        // byte 0 holding the space, and a Thai run at byte 3.
        if (runs.empty() ||
            (!neutral && runs.back().Script != script && runs.back().Script != HB_SCRIPT_COMMON))
            runs.push_back({c.cluster, 0, neutral ? HB_SCRIPT_COMMON : script});
        else if (!neutral)
            runs.back().Script = script;
    }
    // Each run ends where the next begins and the last ends at the end of the text, so the runs
    // cover every byte; empty text gives no runs.
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].Length =
            (i + 1 < runs.size() ? runs[i + 1].Start : static_cast<unsigned>(utf8.size())) - runs[i].Start;
    return runs;
}

std::string FontCovering(const std::string& sample) {
    FcInit();
    // A sans-serif pattern whose charset holds every code point of the sample, so the match
    // favours a face covering all of them.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* characters = FcCharSetCreate();
    for (const hb_glyph_info_t& c : Characters(sample)) FcCharSetAddChar(characters, c.codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcCharSetDestroy(characters);
    return MatchedFontFile(pattern, "no font found for the message (is fontconfig set up?)");
}

}  // namespace

struct ShapingFont::Faces {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    hb_font_t* Font = nullptr;
    ~Faces() {
        if (Font) hb_font_destroy(Font);
        if (Face) FT_Done_Face(Face);
        if (Library) FT_Done_FreeType(Library);
    }
};

ShapingFont::ShapingFont(const std::string& sample, int pixelSize)
    : faces_(std::make_unique<Faces>()), file_(FontCovering(sample)) {
    if (FT_Init_FreeType(&faces_->Library) != 0) throw ErrorReport("cannot start the font renderer");
    if (FT_New_Face(faces_->Library, file_.c_str(), 0, &faces_->Face) != 0)
        throw ErrorReport(file_ + ": cannot load the font");
    FT_Set_Pixel_Sizes(faces_->Face, 0, static_cast<FT_UInt>(pixelSize));
    faces_->Font = hb_ft_font_create_referenced(faces_->Face);
    // Metrics are 26.6 and the descender is negative, so e.g. -300 shifts to -5 and descent_
    // becomes 5.
    ascent_ = static_cast<int>(faces_->Face->size->metrics.ascender >> 6);
    descent_ = static_cast<int>(-(faces_->Face->size->metrics.descender >> 6));
}

ShapingFont::~ShapingFont() = default;

ShapedLine ShapingFont::Shape(const std::string& utf8) const {
    ShapedLine line;
    hb_position_t penX = 0;
    for (const Run& run : Itemise(utf8)) {
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole text goes in with the run as the item, so HarfBuzz sees the context around it
        // and clusters stay byte offsets into the whole string.
        hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), run.Start,
                           static_cast<int>(run.Length));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.Script == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : run.Script);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(faces_->Font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            PlacedGlyph glyph;
            glyph.Glyph = infos[i].codepoint;
            glyph.Cluster = infos[i].cluster;
            // HarfBuzz offsets point up while Y points down, hence the negation; the pen keeps its
            // fractions and only X is rounded.
            glyph.X = static_cast<int>((penX + positions[i].x_offset) >> 6);
            glyph.Y = static_cast<int>(-(positions[i].y_offset >> 6));
            if (FT_Load_Glyph(faces_->Face, infos[i].codepoint, FT_LOAD_DEFAULT) == 0) {
                const FT_Glyph_Metrics& m = faces_->Face->glyph->metrics;
                glyph.InkLeft = glyph.X + static_cast<int>(m.horiBearingX >> 6);
                glyph.InkTop = glyph.Y - static_cast<int>(m.horiBearingY >> 6);
                glyph.InkRight = glyph.InkLeft + static_cast<int>(m.width >> 6);
                glyph.InkBottom = glyph.InkTop + static_cast<int>(m.height >> 6);
            }
            line.Glyphs.push_back(glyph);
            penX += positions[i].x_advance;
        }
        hb_buffer_destroy(buffer);
    }
    line.Width = static_cast<int>(penX >> 6);
    return line;
}

std::string ShapingFont::Drawable(const std::string& utf8) const {
    std::string out;
    const std::vector<hb_glyph_info_t> characters = Characters(utf8);
    bool gap = false;
    for (size_t i = 0; i < characters.size(); ++i) {
        const unsigned start = characters[i].cluster;
        const unsigned end =
            i + 1 < characters.size() ? characters[i + 1].cluster : static_cast<unsigned>(utf8.size());
        const char32_t c = characters[i].codepoint;
        const bool has = c == ' ' || c == '\n' || FT_Get_Char_Index(faces_->Face, c) != 0;
        if (!has) {
            gap = true;
            continue;
        }
        // A run of missing characters becomes one space unless a space is already there or comes
        // next, and nothing is added before the first kept character; e.g. "abกขcd" gives "ab cd".
        if (gap && !out.empty() && out.back() != ' ' && c != ' ') out += ' ';
        gap = false;
        // Repeated spaces, whether from the text or from a gap, collapse into one.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.append(utf8, start, end - start);
    }
    return out;
}

TextMask ShapingFont::Render(const std::string& utf8) const {
    const ShapedLine line = Shape(utf8);
    TextMask mask;
    // Two extra columns give a one-pixel margin on each side, which the 1 + in x below steps over.
    mask.Width = std::max(line.Width + 2, 1);
    mask.Height = std::max(LineHeight(), 1);
    mask.Baseline = ascent_;
    mask.Alpha.assign(static_cast<size_t>(mask.Width) * mask.Height, 0);
    for (const PlacedGlyph& glyph : line.Glyphs) {
        if (FT_Load_Glyph(faces_->Face, glyph.Glyph, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = faces_->Face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = 1 + glyph.X + g->bitmap_left + static_cast<int>(col);
                // bitmap_top is the height of the bitmap's top row above the baseline, so it is
                // subtracted from the baseline row.
                const int y = ascent_ + glyph.Y - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.Width || y >= mask.Height) continue;
                uint8_t& a = mask.Alpha[static_cast<size_t>(y) * mask.Width + x];
                // Overlapping glyphs keep the stronger coverage instead of adding up past 255.
                a = std::max(a, g->bitmap.buffer[row * g->bitmap.pitch + col]);
            }
    }
    return mask;
}

std::vector<std::string> ShapingFont::Wrap(const std::string& utf8, int maxWidth) const {
    std::vector<std::string> lines;
    std::istringstream paragraphs(utf8);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::string line;
        size_t start = 0;
        // The <= lets the last word, after the last space, be read: find gives npos, which is
        // clamped to the size; an empty paragraph yields one empty line.
        while (start <= paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', start), paragraph.size());
            const std::string word = paragraph.substr(start, space - start);
            const std::string longer = start == 0 ? word : line + " " + word;
            // The first word of a paragraph is always placed, even when it is wider than maxWidth;
            // two spaces in a row give an empty word.
            if (start != 0 && Shape(longer).Width > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            start = space + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace talvara::platform
