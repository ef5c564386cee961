#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/font_text.h"

namespace talvara::platform {

// One glyph of a shaped line, placed in pixels: its pen position on the baseline and its ink box.
struct PlacedGlyph {
    unsigned Glyph = 0;    // the font's glyph index
    unsigned Cluster = 0;  // byte offset of the character it came from
    int X = 0, Y = 0;      // pen position, y downwards from the baseline
    int InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
};

struct ShapedLine {
    std::vector<PlacedGlyph> Glyphs;
    int Width = 0;  // where the pen ends
};

// A font for text in any script: vowel and tone marks sit on their letters, as HarfBuzz shapes them.
// The face is the one fontconfig finds covering every character of `sample`.
class ShapingFont {
public:
    // Throws ErrorReport when no font can be loaded.
    ShapingFont(const std::string& sample, int pixelSize);
    ~ShapingFont();
    ShapingFont(const ShapingFont&) = delete;
    ShapingFont& operator=(const ShapingFont&) = delete;

    const std::string& File() const { return file_; }
    int LineHeight() const { return ascent_ + descent_; }
    ShapedLine Shape(const std::string& utf8) const;
    TextMask Render(const std::string& utf8) const;
    // `utf8` with every run of characters the face has no glyph for turned into one space: where no
    // installed font covers a script (a missing Thai font), the rest of the text still reads cleanly.
    std::string Drawable(const std::string& utf8) const;
    // Breaks at spaces and line breaks so that no line is wider than `maxWidth` where words allow.
    std::vector<std::string> Wrap(const std::string& utf8, int maxWidth) const;

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
    std::string file_;
    int ascent_ = 0, descent_ = 0;
};

}  // namespace talvara::platform
