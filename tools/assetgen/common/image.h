#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

// A 24-bit picture to draw into; black (0, 0, 0) is what the game treats as transparent.
class Image {
public:
    Image(int width, int height, Rgb fill = {});
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgb& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) At(x, y) = c;
    }
    // Mixes `c` over the pixel with coverage a in [0, 1].
    void Blend(int x, int y, Rgb c, double a);
    void FillRect(int x, int y, int w, int h, Rgb c);
    // Copies `src` to (x, y), clipped.
    void Paste(const Image& src, int x, int y);
    Image Mirrored() const;

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// Writes an uncompressed bottom-up 24-bit BMP; throws std::runtime_error.
void WriteBmp(const Image& image, const std::string& path);
std::vector<uint8_t> EncodeBmp(const Image& image);

}  // namespace assetgen
