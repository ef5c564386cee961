#pragma once
#include <filesystem>

#include "common/pack_writer.h"

namespace assetgen {
// Each writes its share of the program folder.
void WriteFightPictures(const std::filesystem::path& programDir);  // stages, HUD, nine fighter folders
void WriteSoundEffects(const std::filesystem::path& programDir);   // the effect WAV files
void WriteMusic(const std::filesystem::path& programDir);          // "Music-<code>.mid"
// The pictures built into the program: menu, option screens, selection, loading view, arcade screens.
void AddScreenPictures(PackWriter& pack);
// The desktop icon at every size the menus ask for: "hicolor/<n>x<n>/apps/talvara.png".
void WriteAppIcons(const std::filesystem::path& iconDir);
}  // namespace assetgen
