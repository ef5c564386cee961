/*
 * Decodes a BMP held in memory into an RGB565 Surface, or returns the reason it cannot. DecodeBmp
 * reads the 14-byte file header and the info header after it, then checks size, depth and
 * compression. It sets up channel masks or reads the palette and confirms that every pixel row
 * lies inside the given bytes, and only then converts rows one at a time into the Surface. Channel
 * turns a masked 16 or 32-bit pixel into an 8-bit value, and Fail builds the empty result.
 * LoadBmpFile reads a file with a size cap and turns a failed decode into an ErrorReport.
 */
#include "platform/bmp_reader.h"

#include <array>
#include <bit>

#include "platform/error_report.h"
#include "platform/file_bytes.h"

namespace talvara::platform {
namespace {

// Little-endian reads, as BMP fields are stored; the caller must already have checked that the
// bytes exist.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    // Shift is the mask's lowest set bit and Max the mask moved down to bit 0, so 0x7C00 gives
    // Shift 10 and Max 31. A zero mask keeps Max at 0, and Get then returns 0.
    explicit Channel(uint32_t mask = 0) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    uint8_t Get(uint32_t pixel) const {
        if (Max == 0) return 0;
        // Scales the field to 0..255: a 5-bit value of 16 becomes 16 * 255 / 31 = 131, and 31
        // becomes 255.
        return static_cast<uint8_t>(((pixel & Mask) >> Shift) * 255u / Max);
    }
};

BmpResult Fail(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

}  // namespace

BmpResult DecodeBmp(const uint8_t* data, size_t size, const std::string& name) {
    // 14 bytes of file header plus the 12-byte core header, the smallest info header accepted;
    // longer headers are length-checked below.
    if (size < 14 + 12) return Fail("file too short for a BMP header");
    if (data[0] != 'B' || data[1] != 'M') return Fail("not a BMP file (no \"BM\" signature)");
    const uint32_t pixelOffset = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    const uint8_t* h = data + 14;

    int64_t width = 0, height = 0;
    int bpp = 0;
    uint32_t compression = 0, coloursUsed = 0;
    size_t paletteEntrySize = 4;
    // The 12-byte core header has 16-bit sizes, no compression or colour count, and 3-byte palette
    // entries.
    if (headerSize == 12) {
        width = U16(h + 4);
        // Height is read as signed so that a negative value can mark a top-down picture; width is
        // read unsigned.
        height = static_cast<int16_t>(U16(h + 6));
        bpp = U16(h + 10);
        paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        // The core header fits within the first check; the longer ones are checked here before any
        // field past byte 26 is read.
        if (size < 14 + static_cast<size_t>(headerSize))
            return Fail("file too short for its BMP info header");
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        bpp = U16(h + 14);
        compression = U32(h + 16);
        coloursUsed = U32(h + 32);
    } else {
        return Fail("unsupported BMP header size " + std::to_string(headerSize));
    }

    // A negative height marks rows stored top to bottom; otherwise the first stored row is the
    // bottom one.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return Fail("picture has zero size");
    if (width > MaxBmpSide || height > MaxBmpSide)
        return Fail("picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail("unsupported bit depth " + std::to_string(bpp));
    constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
    if (compression != BI_RGB && compression != BI_BITFIELDS)
        return Fail("unsupported compression " + std::to_string(compression) +
                    " (only uncompressed pictures)");
    if (compression == BI_BITFIELDS && bpp != 16 && bpp != 32)
        return Fail("bit fields need 16 or 32 bits per pixel");

    Channel red, green, blue;
    size_t afterHeader = 14 + static_cast<size_t>(headerSize);
    if (compression == BI_BITFIELDS) {
        // The three masks follow the 40-byte header fields, either inside a longer header or as 12
        // extra bytes after a plain 40-byte one, which are checked against the file size here.
        const uint8_t* masks = h + 40;
        if (headerSize == 40) {
            if (size < afterHeader + 12) return Fail("file too short for its colour masks");
            afterHeader += 12;
        }
        red = Channel(U32(masks));
        green = Channel(U32(masks + 4));
        blue = Channel(U32(masks + 8));
    } else if (bpp == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels hold 8 bits each of red,
        // green and blue; 24-bit pixels are converted directly and need no masks.
        red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
    } else if (bpp == 32) {
        red = Channel(0xFF0000), green = Channel(0x00FF00), blue = Channel(0x0000FF);
    }

    // Entries past the ones read stay 0, so an index beyond the stored palette gives a 0 colour,
    // which counts as transparent.
    std::array<uint16_t, 256> palette{};
    if (bpp <= 8) {
        // A colour count of 0 means the full 2^bpp entries, for example 16 at 4 bits.
        size_t entries = coloursUsed ? coloursUsed : (1u << bpp);
        if (entries > 256) return Fail("palette too large");
        if (afterHeader + entries * paletteEntrySize > size)
            return Fail("palette runs past the end of the file");
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + afterHeader + i * paletteEntrySize;
            // Entries are stored blue, green, red.
            palette[i] = Rgb565(e[2], e[1], e[0]);
        }
    }

    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes and take (72 +
    // 31) / 32 * 4 = 12.
    const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    // pixelOffset is compared first so that size - pixelOffset cannot wrap around.
    if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset)
        return Fail("pixel data does not fit the file (truncated?)");

    Surface picture(static_cast<int>(width), static_cast<int>(height), name);
    for (int64_t row = 0; row < height; ++row) {
        // Bottom-up files store the last screen row first, so screen row 0 comes from stored row
        // height - 1.
        const uint8_t* src =
            data + pixelOffset + stride * static_cast<size_t>(topDown ? row : height - 1 - row);
        uint16_t* dst = picture.Row(static_cast<int>(row));
        // One loop per depth, so that the common 24-bit rows run without a branch per pixel.
        switch (bpp) {
            case 1:
                // Pixels are packed from the high bit: x = 10 reads byte 1, bit 7 - 2 = 5.
                for (int64_t x = 0; x < width; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // An even x takes the high nibble, an odd x the low one.
                for (int64_t x = 0; x < width; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                for (int64_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
                break;
            case 24:
                // Bytes are blue, green, red, cut to 5, 6 and 5 bits: bytes FF 80 40 give 0x4000 |
                // 0x0400 | 0x001F = 0x441F.
                for (int64_t x = 0; x < width; ++x, src += 3)
                    dst[x] = static_cast<uint16_t>(((src[2] & 0xF8) << 8) | ((src[1] & 0xFC) << 3) |
                                                   (src[0] >> 3));
                break;
            default:
                for (int64_t x = 0; x < width; ++x) {
                    // Covers 16 and 32-bit pixels, with masks taken from the file or from the
                    // defaults set above.
                    const uint32_t p = bpp == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                    dst[x] = Rgb565(red.Get(p), green.Get(p), blue.Get(p));
                }
        }
    }
    return {std::move(picture), {}};
}

Surface LoadBmpFile(const std::string& path) {
    // The largest picture's pixels, with room for any header and palette before them.
    constexpr size_t MaxFileBytes = size_t{4} * MaxBmpSide * MaxBmpSide + 65536;
    // With MaxBmpSide at 16384 the cap comes to 1 GiB plus 64 KiB; ReadFileBytes throws before
    // reading a larger file.
    std::vector<uint8_t> bytes = ReadFileBytes(path, MaxFileBytes);
    BmpResult result = DecodeBmp(bytes.data(), bytes.size(), path);
    // The path serves both as the Surface's name and as the lead of the error message.
    if (!result.Picture) throw ErrorReport(path + ": " + result.Problem);
    return std::move(*result.Picture);
}

}  // namespace talvara::platform
