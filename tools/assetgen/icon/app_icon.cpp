// The game's icon for the desktop's menus: the first fighter's bust on a lacquered plate in a gold
// frame, drawn afresh at each size rather than scaled, so the small ones stay sharp.
#include <png.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fighter_looks.h"
#include "generators.h"
#include "screens/bust.h"
#include "screens/ornament.h"
#include "screens/raster.h"

namespace assetgen {
namespace {

using screens::Pt;

constexpr int IconSizes[] = {48, 64, 128, 256};

Image DrawIcon(int size) {
    const double k = size / 256.0;
    const double inset = 6 * k, radius = 44 * k, band = std::max(2.0, 11 * k);
    const FighterLook& look = FighterLooks()[0];
    Image icon(size, size);
    // The plate: the option panels' lacquer, glowing in the fighter's colour behind his head.
    const Rgb glow = screens::Mix(look.Costume, {255, 240, 210}, 0.3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::min(1.0, std::hypot(x - 140 * k, y - 96 * k) / (190 * k));
            icon.At(x, y) = screens::Mix(glow, {40, 10, 14}, std::pow(d, 0.8));
        }
    screens::DrawBust(icon, look, {122 * k, 112 * k, 50 * k});
    const double outer = size - 2 * inset;
    screens::FillPolygon(
        icon,
        std::vector<std::vector<Pt>>{screens::RoundedRect(inset, inset, outer, outer, radius),
                                     screens::RoundedRect(inset + band, inset + band, outer - 2 * band,
                                                          outer - 2 * band, radius - band)},
        screens::VerticalGradient(inset, {255, 232, 150}, size - inset, screens::DeepGold));
    return icon;
}

// How much of each pixel the plate covers: the icon's alpha, so that its rounded corners show the
// desktop behind them.
Image PlateCoverage(int size) {
    const double k = size / 256.0;
    Image mask(size, size);
    screens::FillPolygon(mask, screens::RoundedRect(6 * k, 6 * k, size - 12 * k, size - 12 * k, 44 * k),
                         Rgb{255, 255, 255});
    return mask;
}

void WritePngWithAlpha(const Image& colour, const Image& coverage, const std::filesystem::path& path) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(colour.Width()) * colour.Height() * 4);
    for (int y = 0; y < colour.Height(); ++y)
        for (int x = 0; x < colour.Width(); ++x) {
            const Rgb c = colour.At(x, y);
            rgba.insert(rgba.end(), {c.R, c.G, c.B, coverage.At(x, y).R});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(colour.Width());
    image.height = static_cast<png_uint_32>(colour.Height());
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(path.string() + ": cannot write the icon: " + image.message);
}

}  // namespace

void WriteAppIcons(const std::filesystem::path& iconDir) {
    for (int size : IconSizes) {
        const auto folder =
            iconDir / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        WritePngWithAlpha(DrawIcon(size), PlateCoverage(size), folder / "talvara.png");
    }
}

}  // namespace assetgen
