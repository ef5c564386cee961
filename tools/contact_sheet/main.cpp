// `contact_sheet PROGRAM_DIR CODE OUT.png`: every sheet of one fighter, both rows, on grey, each
// with its file name, as the game reads them (16-bit colour, black transparent).
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/bmp_reader.h"
#include "platform/font_text.h"
#include "platform/image_writer.h"

namespace {
using talvara::platform::Surface;

const char* const Suffixes[] = {"-stand.bmp", "-walk.bmp",   "-sit.bmp",    "-jump.bmp",   "-kjump.bmp",
                                "-sp.bmp",    "-sp1.bmp",    "-pstand.bmp", "-kstand.bmp", "-ksit.bmp",
                                "-psit.bmp",  "-apunch.bmp", "-punch.bmp",  "-winner.bmp", "-loss.bmp",
                                "-block.bmp", "-tloss.bmp",  "-name.bmp"};
constexpr int LayoutWidth = 1440, Gap = 12, LabelHeight = 20;
const uint16_t Backdrop = talvara::platform::Rgb565(72, 76, 88);
const uint16_t CellLine = talvara::platform::Rgb565(96, 100, 116);

struct Placed {
    std::string Name;
    Surface Picture;
    int X = 0, Y = 0;
};

int CellWidthOf(const std::string& suffix) {
    if (suffix == "-loss.bmp") return 180;
    if (suffix == "-sp1.bmp") return 100;
    if (suffix == "-name.bmp") return 152;
    return 140;
}

void DrawLabel(Surface& out, const std::string& text, int x, int y) {
    const auto mask = talvara::platform::RenderText("DejaVu Sans", 14, true, text);
    for (int yy = 0; yy < mask.Height; ++yy)
        for (int xx = 0; xx < mask.Width; ++xx)
            if (mask.At(xx, yy) > 128 && x + xx < out.Width() && y + yy < out.Height())
                out.Row(y + yy)[x + xx] = 0xFFFF;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: contact_sheet PROGRAM_DIR CODE OUT.png\n";
        return 2;
    }
    try {
        const std::string dir = argv[1], code = argv[2];
        std::vector<Placed> sheets;
        int x = Gap, y = Gap, shelf = 0;
        for (const char* suffix : Suffixes) {
            Placed p{code + suffix, talvara::platform::LoadBmpFile(dir + "/" + code + "/" + code + suffix)};
            if (x + p.Picture.Width() + Gap > LayoutWidth) {
                x = Gap;
                y += shelf + Gap;
                shelf = 0;
            }
            p.X = x;
            p.Y = y;
            x += p.Picture.Width() + Gap;
            shelf = std::max(shelf, p.Picture.Height() + LabelHeight);
            sheets.push_back(std::move(p));
        }
        Surface out(LayoutWidth, y + shelf + Gap);
        out.Fill(Backdrop);
        for (const Placed& p : sheets) {
            DrawLabel(out, p.Name, p.X, p.Y);
            const int top = p.Y + LabelHeight, cell = CellWidthOf(p.Name.substr(1));
            for (int yy = 0; yy < p.Picture.Height(); ++yy)
                for (int xx = 0; xx < p.Picture.Width(); ++xx) {
                    const uint16_t v = p.Picture.Row(yy)[xx];
                    const bool edge = xx % cell == 0 || yy == p.Picture.Height() / 2;
                    out.Row(top + yy)[p.X + xx] = v != 0 ? v : edge ? CellLine : Backdrop;
                }
        }
        talvara::platform::WriteImage(out, argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "contact_sheet: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
