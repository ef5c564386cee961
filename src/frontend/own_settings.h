#pragma once
#include "settings/settings_file.h"

namespace talvara {

// The player's settings file: main reads it once at start-up and hands it to the front end for the
// run. The controls screen edits and saves it, the online and lobby screens read their servers from
// it and keep the address typed, and each fight's request takes the player's keys from it. Screens
// tested alone, with no file handed, work on the defaults.
void HandOwnSettings(settings::SettingsFile& file);
settings::SettingsFile& OwnSettings();

}  // namespace talvara
