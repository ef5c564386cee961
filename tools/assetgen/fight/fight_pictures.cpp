#include <array>
#include <string>

#include "generators.h"

namespace assetgen {
namespace {
struct Sheet {
    const char* Suffix;
    int CellWidth, CellHeight, Cells;
};
constexpr std::array<Sheet, 18> Sheets = {{
    {"-stand.bmp", 140, 190, 4},  {"-walk.bmp", 140, 190, 10},  {"-sit.bmp", 140, 190, 2},
    {"-jump.bmp", 140, 320, 10},  {"-kjump.bmp", 140, 190, 6},  {"-sp.bmp", 140, 190, 10},
    {"-sp1.bmp", 100, 30, 1},     {"-pstand.bmp", 140, 190, 2}, {"-kstand.bmp", 140, 190, 3},
    {"-ksit.bmp", 140, 190, 3},   {"-psit.bmp", 140, 190, 2},   {"-apunch.bmp", 140, 190, 6},
    {"-punch.bmp", 140, 190, 2},  {"-winner.bmp", 140, 190, 2}, {"-loss.bmp", 180, 190, 7},
    {"-block.bmp", 140, 190, 1},  {"-tloss.bmp", 140, 190, 1},  {"-name.bmp", 152, 44, 1},
}};
constexpr const char* Codes = "npsumrgit";
}  // namespace

void WriteFightPictures(const std::filesystem::path& dir) {
    WriteBmp(Image(270, 24, {200, 200, 200}), (dir / "time1.bmp").string());
    WriteBmp(Image(120, 34, {220, 40, 40}), (dir / "pause.bmp").string());
    WriteBmp(Image(640, 49, {90, 60, 30}), (dir / "barra.bmp").string());
    WriteBmp(Image(274, 15, {230, 200, 20}), (dir / "Power.bmp").string());
    WriteBmp(Image(640, 270, {110, 160, 230}), (dir / "cloud.bmp").string());
    WriteBmp(Image(69, 18, {30, 30, 30}), (dir / "shadow.bmp").string());
    for (const char* ground : {"cenario.bmp", "cenario1.bmp", "cenario_1.bmp"})
        WriteBmp(Image(800, 150, {100, 80, 50}), (dir / ground).string());
    for (int i = 2; i <= 6; ++i)
        WriteBmp(Image(720, 250, {60, 110, 60}), (dir / ("cenario" + std::to_string(i) + ".bmp")).string());
    for (int f = 0; f < 9; ++f) {
        const std::string code(1, Codes[f]);
        std::filesystem::create_directories(dir / code);
        const Rgb colour{static_cast<uint8_t>(60 + 20 * f), static_cast<uint8_t>(200 - 15 * f), 120};
        for (const Sheet& sheet : Sheets) {
            const int rows = 2;
            Image image(sheet.CellWidth * sheet.Cells, sheet.CellHeight * rows);
            for (int row = 0; row < rows; ++row)
                for (int c = 0; c < sheet.Cells; ++c)
                    image.FillRect(c * sheet.CellWidth + sheet.CellWidth / 4, row * sheet.CellHeight + sheet.CellHeight / 6,
                                   sheet.CellWidth / 2, sheet.CellHeight * 2 / 3, colour);
            WriteBmp(image, (dir / code / (code + sheet.Suffix)).string());
        }
    }
}

}  // namespace assetgen
