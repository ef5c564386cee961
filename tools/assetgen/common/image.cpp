/*
 * A 24-bit RGB picture kept row by row in one vector, with drawing helpers that clip to its edges.
 * EncodeBmp turns it into an uncompressed BMP, which WriteBmp saves to a file and PackWriter
 * packs.
 */
#include "common/image.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::Blend(int x, int y, Rgb c, double a) {
    // Points off the picture and coverage of zero or less change nothing; coverage above 1 counts
    // as 1.
    if (!Inside(x, y) || a <= 0) return;
    a = std::min(a, 1.0);
    Rgb& p = At(x, y);
    auto mix = [a](uint8_t under, uint8_t over) {
        // Rounds to nearest: under 0 and over 255 at a = 0.5 give 128.
        return static_cast<uint8_t>(under + (over - under) * a + 0.5);
    };
    p = {mix(p.R, c.R), mix(p.G, c.G), mix(p.B, c.B)};
}

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) At(xx, yy) = c;
}

void Image::Paste(const Image& src, int x, int y) {
    for (int yy = 0; yy < src.Height(); ++yy)
        for (int xx = 0; xx < src.Width(); ++xx) Set(x + xx, y + yy, src.At(xx, yy));
}

Image Image::Mirrored() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.At(width_ - 1 - x, y) = At(x, y);
    return out;
}

std::vector<uint8_t> EncodeBmp(const Image& image) {
    const int w = image.Width(), h = image.Height();
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * h);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height marks the rows as stored bottom-up.
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<uint32_t>(stride * h));
    for (int y = 0; y < h; ++y) {
        // Picture row 0 is written last in the file, and each pixel goes in as blue, green, red.
        uint8_t* row = file.data() + 54 + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const Rgb& p = image.At(x, y);
            row[3 * x] = p.B;
            row[3 * x + 1] = p.G;
            row[3 * x + 2] = p.R;
        }
    }
    return file;
}

void WriteBmp(const Image& image, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeBmp(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Throws if the file could not be opened or the write fell short.
    if (!out) throw std::runtime_error(path + ": cannot write");
}

}  // namespace assetgen
