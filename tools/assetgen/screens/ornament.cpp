/*
 * Draws the gold ornament of the screens' panels. OrnamentalPanel paints a lacquer field with a
 * faint diagonal lattice, a soft glow and noise, lays three concentric rounded rings, zeroes the
 * pixels outside its rounded corners, and then places a corner ornament at each corner. A corner
 * ornament is two spiral curls, a leaf and two short rules, mirrored by the signs sx and sy, so
 * the same code serves all four corners. Flourish and GoldFrame are separate pieces that callers
 * draw onto any image.
 */
#include "screens/ornament.h"

#include <cmath>
#include <vector>

namespace assetgen::screens {
namespace {

// A spiral curl that starts at (x, y) and winds inwards, turning towards `direction` (radians).
std::vector<Pt> Curl(double x, double y, double size, double direction, double turn) {
    std::vector<Pt> path;
    // 41 points for t from 0 to 1: the radius shrinks from size to 0.2 x size while the angle
    // sweeps turn x 2.2π, a little over one full turn. Subtracting size times the direction's
    // cosine and sine moves the t = 0 point exactly onto (x, y). A negative turn winds the other
    // way.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double r = size * (1 - 0.8 * t);
        const double a = direction + turn * 2.2 * M_PI * t;
        path.push_back({x + r * std::cos(a) - size * std::cos(direction),
                        y + r * std::sin(a) - size * std::sin(direction)});
    }
    return path;
}

void CornerOrnament(Image& image, double x, double y, double sx, double sy) {
    // Two curls growing from the corner along both edges, and a leaf between them.
    const double turn = sx * sy;
    StrokePath(image, Curl(x + sx * 30, y + sy * 12, 10, sy > 0 ? -M_PI / 2 : M_PI / 2, turn), 2.2, Gold);
    StrokePath(image, Curl(x + sx * 12, y + sy * 30, 10, sx > 0 ? M_PI : 0, -turn), 2.2, Gold);
    FillPolygon(image,
                {{x, y}, {x + sx * 22, y + sy * 8}, {x + sx * 26, y + sy * 26}, {x + sx * 8, y + sy * 22}},
                RadialGradient(x + sx * 10, y + sy * 10, 24, {255, 236, 160}, DeepGold));
    // Each rule runs from a leaf tip, 8 pixels in from its edge, out to 60 pixels from the corner.
    StrokeLine(image, {x + sx * 22, y + sy * 8}, {x + sx * 60, y + sy * 8}, 1.5, Gold);
    StrokeLine(image, {x + sx * 8, y + sy * 22}, {x + sx * 8, y + sy * 60}, 1.5, Gold);
}

}  // namespace

void GoldFrame(Image& image, double x, double y, double w, double h, double radius) {
    // The ring lies between 1 and 4 pixels outside the box, so the box's own pixels are untouched;
    // radius + 4 on the outer edge keeps the corners concentric.
    FillPolygon(image,
                std::vector<std::vector<Pt>>{RoundedRect(x - 4, y - 4, w + 8, h + 8, radius + 4),
                                             RoundedRect(x - 1, y - 1, w + 2, h + 2, radius)},
                VerticalGradient(y - 4, {255, 232, 150}, y + h + 4, DeepGold));
}

void Flourish(Image& image, double centreX, double y, double halfWidth) {
    FillPolygon(image,
                {{centreX - halfWidth, y},
                 {centreX - 10, y - 1.5},
                 {centreX, y - 7},
                 {centreX + 10, y - 1.5},
                 {centreX + halfWidth, y},
                 {centreX + 10, y + 1.5},
                 {centreX, y + 7},
                 {centreX - 10, y + 1.5}},
                Gold);
    // The diamond is 14 tall at centreX and narrows to 3 at 10 either side before tapering to a
    // point at halfWidth; the crimson dot of radius 3 sits at its centre.
    FillEllipse(image, centreX, y, 3, 3, Rgb{120, 20, 30});
}

Image OrnamentalPanel(int width, int height) {
    Image panel(width, height);
    // A lacquered field with a faint lattice of diamonds.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels where x + y or x - y, taken mod 24, lie within 0.8 of 12 form two families of
            // diagonals 24 apart that cross as diamonds; for example (0, 12) gives x + y = 12 and
            // falls on a line. The added 1000 keeps fmod's argument positive while y - x stays
            // under 1000.
            const double lattice = std::abs(std::fmod(x + y + 1000.0, 24.0) - 12) < 0.8 ||
                                           std::abs(std::fmod(x - y + 1000.0, 24.0) - 12) < 0.8
                                       ? 1.0
                                       : 0.0;
            // The glow peaks at the middle, 40% of the way down, and falls with distance measured
            // in fractions of the panel's width and height.
            const double glow = 1 - std::hypot((x - width / 2.0) / width, (y - height * 0.4) / height) * 1.3;
            Rgb c = Mix({40, 10, 14}, {110, 26, 30}, glow);
            c = Mix(c, {150, 70, 40}, lattice * 0.18);
            panel.At(x, y) = Mix(c, Scale(c, 0.8), Noise(x, y, 3, 9) * 0.4);
        }
    // Outer gold band, a dark gap and an inner gold line.
    FillPolygon(panel,
                std::vector<std::vector<Pt>>{RoundedRect(0, 0, width, height, 10),
                                             RoundedRect(6, 6, width - 12, height - 12, 6)},
                VerticalGradient(0, {255, 232, 150}, height, DeepGold));
    // A dark gap from 6 to 9 pixels in and a gold line from 11 to 13 in, leaving 2 pixels of the
    // field between them.
    FillPolygon(panel,
                std::vector<std::vector<Pt>>{RoundedRect(6, 6, width - 12, height - 12, 6),
                                             RoundedRect(9, 9, width - 18, height - 18, 4)},
                Rgb{30, 8, 8});
    FillPolygon(panel,
                std::vector<std::vector<Pt>>{RoundedRect(11, 11, width - 22, height - 22, 4),
                                             RoundedRect(13, 13, width - 26, height - 26, 3)},
                Gold);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Inside each 10-pixel corner square, pixels farther than 10.5 from that corner's
            // centre, such as (10, 10) at top left, are zeroed, matching the outer band's radius
            // of 10; for example (0, 0) lies 14.1 away and is cleared, while (3, 3) lies 9.9 away
            // and stays.
            const bool outside =
                (x < 10 || x >= width - 10) && (y < 10 || y >= height - 10) &&
                std::hypot(x < 10 ? 10 - x : x - (width - 11), y < 10 ? 10 - y : y - (height - 11)) > 10.5;
            if (outside) panel.At(x, y) = {};
        }
    // The 16-pixel inset puts each ornament's origin just inside the inner gold line, which ends
    // 13 pixels in.
    CornerOrnament(panel, 16, 16, 1, 1);
    CornerOrnament(panel, width - 16, 16, -1, 1);
    CornerOrnament(panel, 16, height - 16, 1, -1);
    CornerOrnament(panel, width - 16, height - 16, -1, -1);
    return panel;
}

}  // namespace assetgen::screens
