#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/shaped_text.h"

namespace talvara::platform {
namespace {

const std::string Warning = " กรุณาเซ็ต Color Palette ให้เป็น High Color (16 bit) ";

bool IsThaiMark(const std::string& text, unsigned at) {
    // Thai marks are three bytes, E0 B8 B1 and E0 B8 B4..BA, E0 B9 87..8E.
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE0) return false;
    const auto b1 = static_cast<unsigned char>(text[at + 1]), b2 = static_cast<unsigned char>(text[at + 2]);
    return (b1 == 0xB8 && (b2 == 0xB1 || (b2 >= 0xB4 && b2 <= 0xBA))) ||
           (b1 == 0xB9 && b2 >= 0x87 && b2 <= 0x8E);
}

// Each vowel and tone mark is drawn over or under the letter it belongs to, not after it.
TEST(ShapedText, ThaiMarksSitOnTheirLetters) {
    const ShapingFont font(Warning, 18);
    const std::string text = Warning;
    const ShapedLine line = font.Shape(text);
    int marks = 0;
    for (size_t i = 1; i < line.Glyphs.size(); ++i) {
        const PlacedGlyph& glyph = line.Glyphs[i];
        if (glyph.InkRight == glyph.InkLeft) continue;
        // The mark's cluster is its letter's; the letter is the cluster's first glyph.
        size_t base = i;
        while (base > 0 && line.Glyphs[base - 1].Cluster == glyph.Cluster) --base;
        if (base == i) continue;
        ++marks;
        const PlacedGlyph& letter = line.Glyphs[base];
        EXPECT_LT(glyph.InkLeft, letter.InkRight) << "glyph " << i;
        EXPECT_GT(glyph.InkRight, letter.InkLeft) << "glyph " << i;
    }
    int expected = 0;
    for (unsigned at = 0; at < text.size(); ++at) expected += IsThaiMark(text, at);
    EXPECT_EQ(expected, 4);  // sara u, mai taikhu twice, mai tho
    EXPECT_EQ(marks, expected);
}

// Over a letter with a tall stem on the right the mark moves left, clear of the stem; unshaped it would
// sit where it sits on any other letter.
TEST(ShapedText, AMarkStepsAsideForATallStem) {
    const ShapingFont font(Warning, 36);
    const auto overhang = [&](const std::string& pair) {
        const ShapedLine line = font.Shape(pair);
        EXPECT_EQ(line.Glyphs.size(), 2u) << pair;
        return line.Glyphs.at(1).InkRight - line.Glyphs.at(0).InkRight;
    };
    EXPECT_LT(overhang("ป็"), overhang("บ็") - 2);  // po pla has the stem, bo baimai has none
}

// Without a Thai font the warning still reads cleanly: its Latin words stay, each run of a script
// the face lacks becomes one space, and nothing is drawn as a box of missing glyphs.
TEST(ShapedText, KeepsWhatTheFaceCanDrawWhenNoFontCoversTheText) {
    const ShapingFont latin("Color", 18);  // the default sans-serif face, which has no Thai
    EXPECT_EQ(latin.Drawable(Warning), " Color Palette High Color (16 bit) ");
    const ShapingFont thai(Warning, 18);
    EXPECT_EQ(thai.Drawable(Warning), Warning);
}

TEST(ShapedText, WrapsAtSpacesWithinTheWidthAndKeepsLineBreaks) {
    const ShapingFont font("no sound device", 18);
    const std::string text =
        "no sound device to play the fight on (Audio target 'x' not available); to play "
        "without sound, start the game with SDL_AUDIODRIVER=dummy\nsecond paragraph";
    const auto lines = font.Wrap(text, 300);
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(font.Shape(lines[i]).Width, 300) << lines[i];
        joined += (i == 0 ? "" : (lines[i] == "second paragraph" ? "\n" : " ")) + lines[i];
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines.back(), "second paragraph");
}

// Where nothing can be seen (the tests' dummy video driver) the box gives way at once instead of
// waiting for a click that cannot come.
TEST(ShapedMessageBox, GivesWayWithoutARealWindowSystem) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(ShowShapedMessageBox(nullptr, "คำเตือน!", Warning));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace talvara::platform
