/*
 * Converts a 16-bit 5-6-5 surface to 24-bit colour and writes it either as an uncompressed BMP
 * assembled by hand in memory or as a PNG through libpng. WriteImage chooses between them by the
 * file name, and both raise ErrorReport when the file cannot be written.
 */
#include "platform/image_writer.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/error_report.h"

namespace talvara::platform {
namespace {

void Expand(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Each channel is scaled so its maximum maps to 255 with integer division; a green of 32 gives
    // 32 * 255 / 63 = 129.
    r = static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31);
    g = static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63);
    b = static_cast<uint8_t>((p & 31) * 255 / 31);
}

void WriteBmp(const Surface& picture, const std::string& path) {
    const int w = picture.Width(), h = picture.Height();
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header followed by the 40-byte info header; the rest of
    // the vector starts zeroed, which covers the header fields left unset.
    std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * h);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height makes the BMP bottom-up, which is why the first surface row is stored
    // last.
    put32(22, static_cast<uint32_t>(h));
    // One colour plane at 24 bits per pixel.
    file[26] = 1, file[28] = 24;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = file.data() + 54 + static_cast<size_t>(h - 1 - y) * stride;
        // BMP stores each pixel as blue, green, red, so Expand's outputs are passed in reverse
        // order.
        for (int x = 0; x < w; ++x) Expand(picture.Row(y)[x], row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open also leaves the stream bad, so this one check covers both opening and writing.
    if (!out) throw ErrorReport(path + ": cannot write the picture");
}

void WritePng(const Surface& picture, const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw ErrorReport(path + ": cannot write the picture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp; the handler frees both structs, and
    // the unique_ptr closes the file as the exception leaves.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ErrorReport(path + ": cannot write the picture");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()),
                 static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            Expand(picture.Row(y)[x], row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace

void WriteImage(const Surface& picture, const std::string& path) {
    // Only a lower-case ".bmp" ending picks BMP; "shot.BMP" or any other name is written as PNG.
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0)
        WriteBmp(picture, path);
    else
        WritePng(picture, path);
}

}  // namespace talvara::platform
