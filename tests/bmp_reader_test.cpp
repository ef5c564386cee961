/*
 * Builds tiny 2 x 2 BMP files in memory and checks that DecodeBmp turns every pixel into the
 * Rgb565 value of the matching colour in Pixels. MakeBmp writes the file header, the info header,
 * the bitfield masks, the palette and the padded rows in that order. The BmpFormats suite feeds it
 * one spec per encoding. BrokenBmp damages a good 24-bit file in place and expects a refusal whose
 * reason holds a given word.
 */
#include "platform/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using talvara::platform::DecodeBmp;
using talvara::platform::Rgb565;

namespace {

// Builds a BMP file in memory: 2 x 2 pixels red, green / blue, white (top row first), in the
// requested encoding.
struct BmpSpec {
    const char* Name;
    int Bpp;
    uint32_t Compression;  // 0 BI_RGB, 3 BI_BITFIELDS
    bool TopDown;
    // A 12-byte core header keeps width, height, planes and depth in 16-bit fields at offsets 18
    // to 24.
    int HeaderSize;  // 40, 108 or 12
};

// Writes little-endian; the vector must already reach at + 1 (or at + 3 for Put32).
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Colour {
    uint8_t R, G, B;
};
// Indexed [row][column], top row first; palette index i is Pixels[i / 2][i % 2].
const Colour Pixels[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};

std::vector<uint8_t> MakeBmp(const BmpSpec& spec) {
    const int w = 2, h = 2;
    // Only a 40-byte header needs the 12 mask bytes after it; in a 108-byte header the masks at
    // offset 54 fall inside the header itself.
    const bool masks = spec.Compression == 3 && spec.HeaderSize == 40;
    const int paletteEntries = spec.Bpp <= 8 ? (1 << spec.Bpp) : 0;
    // Core-header palettes hold 3-byte B, G, R entries; the others hold 4 bytes.
    const int entrySize = spec.HeaderSize == 12 ? 3 : 4;
    // Rows are padded to 4 bytes: 24-bit gives (48 + 31) / 32 * 4 = 8, and 1-bit gives 4.
    const size_t stride = (static_cast<size_t>(w) * spec.Bpp + 31) / 32 * 4;
    // For example, 8-bit with a 40-byte header gives 14 + 40 + 256 * 4 = 1078.
    const size_t offset = 14 + spec.HeaderSize + (masks ? 12 : 0) + paletteEntries * entrySize;
    std::vector<uint8_t> b(offset + stride * h);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, static_cast<uint32_t>(spec.HeaderSize));
    if (spec.HeaderSize == 12) {
        Put16(b, 18, w);
        Put16(b, 20, static_cast<uint16_t>(spec.TopDown ? -h : h));
        Put16(b, 22, 1);
        Put16(b, 24, static_cast<uint16_t>(spec.Bpp));
    } else {
        Put32(b, 18, w);
        // A negative height marks rows stored top row first.
        Put32(b, 22, static_cast<uint32_t>(spec.TopDown ? -h : h));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<uint16_t>(spec.Bpp));
        Put32(b, 30, spec.Compression);
    }
    uint32_t rMask = 0, gMask = 0, bMask = 0;
    if (spec.Compression == 3) {
        if (spec.Bpp == 16)
            rMask = 0xF800, gMask = 0x07E0, bMask = 0x001F;
        else
            rMask = 0x00FF0000, gMask = 0x0000FF00, bMask = 0x000000FF;
        Put32(b, 54, rMask);
        Put32(b, 58, gMask);
        Put32(b, 62, bMask);
    }
    // Palette: index 0 red, 1 green, 2 blue, 3 white (1-bit pictures can only hold two of them).
    const size_t paletteAt = 14 + spec.HeaderSize + (masks ? 12 : 0);
    // Only the first four entries are filled and the rest stay zero; each is stored blue first.
    for (int i = 0; i < paletteEntries && i < 4; ++i) {
        const Colour& c = Pixels[i / 2][i % 2];
        b[paletteAt + i * entrySize] = c.B;
        b[paletteAt + i * entrySize + 1] = c.G;
        b[paletteAt + i * entrySize + 2] = c.R;
    }
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the last picture row first, so y = 0 lands in the final stored
        // row.
        uint8_t* row = b.data() + offset + stride * static_cast<size_t>(spec.TopDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const Colour& c = Pixels[y][x];
            // With 1 bit the indices 0, 1, 2, 3 wrap to 0, 1, 0, 1, giving red, green, red, green.
            const int index = (y * 2 + x) % (1 << std::min(spec.Bpp, 8));
            switch (spec.Bpp) {
                case 1:
                    // The leftmost pixel takes the highest bit; in the 4-bit case it takes the
                    // high nibble.
                    row[0] |= static_cast<uint8_t>(index << (7 - x));
                    break;
                case 4:
                    row[0] |= static_cast<uint8_t>(index << (x ? 0 : 4));
                    break;
                case 8:
                    row[x] = static_cast<uint8_t>(index);
                    break;
                case 16: {
                    // Without bitfields, 16-bit pixels are 5-5-5 with red starting at bit 10.
                    const uint16_t v =
                        spec.Compression == 3
                            ? Rgb565(c.R, c.G, c.B)
                            : static_cast<uint16_t>(((c.R >> 3) << 10) | ((c.G >> 3) << 5) | (c.B >> 3));
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                    break;
                }
                case 24:
                    row[3 * x] = c.B, row[3 * x + 1] = c.G, row[3 * x + 2] = c.R;
                    break;
                case 32:
                    // The fourth byte is filler; the expected colour ignores it.
                    row[4 * x] = c.B, row[4 * x + 1] = c.G, row[4 * x + 2] = c.R, row[4 * x + 3] = 0x55;
                    break;
            }
        }
    }
    return b;
}

class BmpFormats : public ::testing::TestWithParam<BmpSpec> {};

TEST_P(BmpFormats, DecodesEveryPixelToRgb565) {
    const BmpSpec& spec = GetParam();
    const std::vector<uint8_t> file = MakeBmp(spec);
    auto result = DecodeBmp(file.data(), file.size(), "test.bmp");
    // A null Picture means refusal, with the reason in Problem.
    ASSERT_TRUE(result.Picture) << result.Problem;
    ASSERT_EQ(result.Picture->Width(), 2);
    ASSERT_EQ(result.Picture->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            int index = y * 2 + x;
            if (spec.Bpp == 1) index %= 2;  // two palette entries: red, green
            const Colour& c = Pixels[index / 2][index % 2];
            EXPECT_EQ(result.Picture->Row(y)[x], Rgb565(c.R, c.G, c.B))
                << spec.Name << " pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, BmpFormats,
    ::testing::Values(BmpSpec{"1-bit", 1, 0, false, 40}, BmpSpec{"4-bit", 4, 0, false, 40},
                      BmpSpec{"8-bit", 8, 0, false, 40}, BmpSpec{"8-bit core", 8, 0, false, 12},
                      BmpSpec{"16-bit 555", 16, 0, false, 40}, BmpSpec{"16-bit 565 fields", 16, 3, false, 40},
                      BmpSpec{"24-bit", 24, 0, false, 40}, BmpSpec{"24-bit top-down", 24, 0, true, 40},
                      BmpSpec{"32-bit", 32, 0, false, 40}, BmpSpec{"32-bit fields V4", 32, 3, true, 108}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so "16-bit 565 fields"
        // becomes "16_bit_565_fields".
        std::string name = info.param.Name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(BmpReader, ColoursThatTruncateToZeroBecomeTransparentBlack) {
    std::vector<uint8_t> file = MakeBmp({"24", 24, 0, false, 40});
    // A 24-bit BI_RGB file with a 40-byte header has no palette or masks, so the pixels start at
    // 14 + 40.
    const size_t offset = 54;
    file[offset] = 7, file[offset + 1] = 3, file[offset + 2] = 7;  // bottom-left pixel: b 7, g 3, r 7
    auto result = DecodeBmp(file.data(), file.size(), "dark.bmp");
    ASSERT_TRUE(result.Picture);
    // The first stored row is picture row 1. Each channel is below one step of its field (r 7 < 8,
    // g 3 < 4, b 7 < 8), so the packed value is 0.
    EXPECT_EQ(result.Picture->Row(1)[0], 0);
}

struct BrokenCase {
    const char* Name;
    void (*Damage)(std::vector<uint8_t>&);
    const char* Problem;  // a word the reason must contain
};

class BrokenBmp : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBmp, IsRefusedWithAReason) {
    std::vector<uint8_t> file = MakeBmp({"24", 24, 0, false, 40});
    // Damage edits the valid 24-bit file, so only the damaged field can explain the refusal.
    GetParam().Damage(file);
    auto result = DecodeBmp(file.data(), file.size(), "broken.bmp");
    EXPECT_FALSE(result.Picture);
    EXPECT_NE(result.Problem.find(GetParam().Problem), std::string::npos) << result.Problem;
}

// The offsets are 10 pixel offset, 14 header size, 18 width, 22 height, 28 depth and 30
// compression. A 16384 x 16384 picture passes the size limit but needs far more pixel bytes than
// the file holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBmp,
    ::testing::Values(BrokenCase{"Truncated", [](auto& f) { f.resize(f.size() - 3); }, "does not fit"},
                      BrokenCase{"HeaderOnly", [](auto& f) { f.resize(20); }, "too short"},
                      BrokenCase{"NotABitmap", [](auto& f) { f[0] = 'P'; }, "signature"},
                      BrokenCase{"HugeWidth", [](auto& f) { Put32(f, 18, 100000); }, "too large"},
                      BrokenCase{"HugeButUnderLimit",
                                 [](auto& f) { Put32(f, 18, 16384), Put32(f, 22, 16384); }, "does not fit"},
                      BrokenCase{"ZeroHeight", [](auto& f) { Put32(f, 22, 0); }, "zero size"},
                      BrokenCase{"RunLengthEncoded", [](auto& f) { Put32(f, 30, 1); }, "compression"},
                      BrokenCase{"TwoBitsPerPixel", [](auto& f) { Put16(f, 28, 2); }, "bit depth"},
                      BrokenCase{"OffsetPastEnd", [](auto& f) { Put32(f, 10, 0xFFFFFFF0u); }, "does not fit"},
                      BrokenCase{"UnknownHeader", [](auto& f) { Put32(f, 14, 64); }, "header size"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BmpReader, PaletteRunningPastTheEndIsRefused) {
    std::vector<uint8_t> file = MakeBmp({"8", 8, 0, false, 40});
    // This keeps the 54 header bytes plus 100 more, while the 256-entry palette needs 1024.
    file.resize(14 + 40 + 100);
    auto result = DecodeBmp(file.data(), file.size(), "palette.bmp");
    EXPECT_FALSE(result.Picture);
}

}  // namespace
