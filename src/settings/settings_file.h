#pragma once
// The player's own settings (controls, pads, display, online) live in one ini file,
// $XDG_CONFIG_HOME/talvara/talvara.ini (~/.config/talvara/ without XDG_CONFIG_HOME), or in the folder
// TALVARA_CONFIG_DIR names. The menus' game settings are never saved there: every run starts from
// their defaults. Whatever goes wrong with the file, the game starts with the defaults of what it
// could not read and names each problem on a line of stderr; nothing else in the file is lost.
#include <ostream>
#include <string>

#include "settings/ini_document.h"
#include "settings/user_settings.h"

namespace talvara::settings {

class SettingsFile {
public:
    // The folder from the environment; empty when there is no home either.
    static std::string DefaultFolder();

    // Reads `folder`/talvara.ini. No file is the first run: defaults, nothing said.
    void Load(const std::string& folder, std::ostream& problems);
    // Writes the file atomically (a temporary file, then a rename), creating the folder. A file that
    // could not be read is not written over. False, with one line in `problems`, when not saved.
    bool Save(std::ostream& problems);

    // The display the player switched to by the backend's own keys: the file keeps whether it is
    // fullscreen, at once.
    void KeepDisplaySwitch(const DisplaySettings& shown, std::ostream& problems);

    const std::string& Path() const { return path_; }
    std::string Folder() const;  // empty when there is none
    UserSettings Settings;

private:
    void Report(std::ostream& out, const std::string& problem) const;

    std::string path_;
    IniDocument document_;
    bool keepOff_ = false;  // the file exists but could not be read: never written over
};

// One text's settings and the problems found in it, as the file's reader sees them.
UserSettings ParseSettingsText(std::string_view text, IniDocument& document,
                               std::vector<std::string>& problems);

}  // namespace talvara::settings
