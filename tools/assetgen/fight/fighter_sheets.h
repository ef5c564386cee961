#pragma once
#include <filesystem>

#include "common/fighter_looks.h"

namespace assetgen::fight {
// Writes every sheet, the projectile and the name plate of one fighter into its own folder.
void WriteFighterSheets(const std::filesystem::path& programDir, const FighterLook& look,
                        const char* displayName);
}  // namespace assetgen::fight
