/*
 * Writes the fight's pictures as BMP files into one folder: the clock digits, banner, bars,
 * shadow, sky, grounds and stage backdrops under fixed file names, then each fighter's sheets in a
 * subfolder of its own.
 */
#include <string>

#include "common/fighter_looks.h"
#include "fight/fighter_sheets.h"
#include "fight/hud_pictures.h"
#include "fight/stage_backdrops.h"
#include "fight/stage_pictures.h"
#include "frontend/module1.h"
#include "generators.h"

namespace assetgen {

void WriteFightPictures(const std::filesystem::path& dir) {
    auto write = [&](const Image& image, const char* name) { WriteBmp(image, (dir / name).string()); };
    write(fight::PaintClockDigits(), "time1.bmp");
    write(fight::PaintPauseBanner(), "pause.bmp");
    write(fight::PaintTopBar(), "barra.bmp");
    write(fight::PaintDamageStrip(), "Power.bmp");
    write(fight::PaintShadow(), "shadow.bmp");
    write(fight::PaintSky(), "cloud.bmp");
    write(fight::PaintForestGround(), "cenario1.bmp");
    write(fight::PaintSandGround(), "cenario_1.bmp");
    write(fight::PaintFlagstoneGround(), "cenario.bmp");
    write(fight::PaintMothwood(), "cenario2.bmp");
    write(fight::PaintMountainTemple(), "cenario3.bmp");
    write(fight::PaintCitadel(), "cenario4.bmp");
    write(fight::PaintEmberWastes(), "cenario5.bmp");
    write(fight::PaintDesertRuins(), "cenario6.bmp");
    // Looks and roster are paired by index, so looks[i] takes roster entry i's display name; the
    // roster needs at least as many entries as there are looks.
    const auto& looks = FighterLooks();
    for (size_t i = 0; i < looks.size(); ++i)
        fight::WriteFighterSheets(dir, looks[i], talvara::Roster[i].DisplayName);
}

}  // namespace assetgen
