#pragma once
#include <cstdint>
#include <string>
#include <span>
#include <vector>

namespace talvara::platform {

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

// Rows [First, Last) of a picture.
struct RowSpan {
    int32_t First = 0, Last = 0;
    bool operator==(const RowSpan&) const = default;
};

inline uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A 16-bit RGB565 picture. Pixels equal to 0 are transparent when it is the source of a blit.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint16_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    std::vector<uint16_t>& Pixels() { return pixels_; }
    const std::vector<uint16_t>& Pixels() const { return pixels_; }
    void Fill(uint16_t colour);
    // Notes, row by row, where the transparent and the opaque pixels lie, so that blits from this
    // picture copy opaque spans whole and skip empty ones. The pixels must not change afterwards.
    void PrepareColourKey();
    void FillRect(Rect r, uint16_t colour);  // clipped to the surface

    // Colour-keyed fast blit of `src` from `source` to (x, y) of this surface. Fails, drawing
    // nothing, when the source rectangle is not inside `source` or the destination is not inside
    // this surface: there is no clipper.
    bool BltFast(int x, int y, const Surface& source, Rect src);
    // One row of a colour-keyed blit: columns [left, right) of row `srcY` of `source` to (x, y),
    // which the caller has checked lie inside both.
    void BlitRow(int x, int y, const Surface& source, int srcY, int left, int right);
    // The runs of opaque pixels of row y, left to right, as [From, To); prepared with the colour key.
    struct Run {
        int32_t From, To;
    };
    std::span<const Run> OpaqueRuns(int y) const {
        return {runs_.data() + rowRuns_[y], runs_.data() + rowRuns_[y + 1]};
    }
    bool Prepared() const { return !rowKeys_.empty(); }
    // Which preparation of which picture this is: new with every PrepareColourKey of any picture,
    // so that a picture drawn anew at the same place in memory is not taken for the old one.
    uint64_t Generation() const { return generation_; }
    // Opaque copy, clipped on both sides; for composing screens, not for the fight.
    void CopyClipped(int x, int y, const Surface& source);
    void CopyClippedKeyed(int x, int y, const Surface& source);

private:
    struct RowKey {
        int32_t FirstZero = -1, LastZero = -1;      // -1: no transparent pixel in the row
        int32_t FirstOpaque = -1, LastOpaque = -1;  // -1: the whole row is transparent
    };
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    std::vector<RowKey> rowKeys_;
    std::vector<Run> runs_;
    std::vector<uint32_t> rowRuns_;  // where each row's runs begin in runs_, and the end
    std::string name_;
    std::vector<uint16_t> pixels_;
};

}  // namespace talvara::platform
