#include <string>

#include "common/fighter_looks.h"
#include "fight/fighter_sheets.h"
#include "fight/hud_pictures.h"
#include "fight/stage_atmosphere.h"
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
    // Each place has its own air over the shared sky, and its foot fades into its floor's haze.
    auto backdrop = [&](Image image, const fight::Mood& mood, const char* name) {
        fight::ApplyMood(image, mood);
        write(image, name);
    };
    backdrop(fight::PaintMothwood(), {{112, 146, 132}, 0.55, 0.4, fight::SharedFloorHaze}, "cenario2.bmp");
    backdrop(fight::PaintMountainTemple(), {{196, 206, 234}, 0.3, 0.35, fight::SharedFloorHaze}, "cenario3.bmp");
    backdrop(fight::PaintCitadel(), {{150, 66, 96}, 0.6, 0.3, fight::FlagstoneFloorHaze}, "cenario4.bmp");
    backdrop(fight::PaintEmberWastes(), {{128, 52, 36}, 0.85, 0.3, fight::SharedFloorHaze}, "cenario5.bmp");
    backdrop(fight::PaintDesertRuins(), {{246, 212, 158}, 0.4, 0.35, fight::SandFloorHaze}, "cenario6.bmp");
    const auto& looks = FighterLooks();
    for (size_t i = 0; i < looks.size(); ++i)
        fight::WriteFighterSheets(dir, looks[i], talvara::Roster[i].DisplayName);
}

}  // namespace assetgen
