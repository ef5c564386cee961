/*
 * Keeps a pointer to the player's settings file, which points at a default-built file until
 * HandOwnSettings repoints it.
 */
#include "frontend/own_settings.h"

namespace talvara {
namespace {
settings::SettingsFile*& Handed() {
    static settings::SettingsFile defaults;
    static settings::SettingsFile* handed = &defaults;
    return handed;
}
}  // namespace

void HandOwnSettings(settings::SettingsFile& file) {
    Handed() = &file;
}

settings::SettingsFile& OwnSettings() {
    return *Handed();
}

}  // namespace talvara
