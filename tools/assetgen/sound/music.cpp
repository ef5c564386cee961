/*
 * Writes one MIDI file per theme into dir, named Music- plus the theme's code character, at
 * TicksPerQuarter resolution.
 */
#include "generators.h"
#include "sound/composer.h"
#include "sound/score.h"

namespace assetgen {

void WriteMusic(const std::filesystem::path& dir) {
    for (const music::Theme& theme : music::Themes())
        midi::WriteFile(dir / (std::string("Music-") + theme.Code + ".mid"), music::Compose(theme),
                        music::TicksPerQuarter);
}

}  // namespace assetgen
