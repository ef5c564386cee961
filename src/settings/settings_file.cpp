/*
 * Loads and saves the player's settings file. Load builds the path from a folder and refuses files
 * that are odd, too large or unreadable. It parses the rest into document_ and Settings and
 * reports problems on a stream. Save writes Settings back into that same document, so its other
 * content is kept, and replaces the file through a temporary file and a rename. keepOff_ links the
 * two: a file Load could not read is never saved over.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace talvara::settings {
namespace fs = std::filesystem;
namespace {
constexpr const char* FileName = "talvara.ini";
constexpr std::uintmax_t MaxFileBytes = 64 * 1024;
constexpr size_t MostProblemsNamed = 10;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which each caller treats as absent.
    return value ? value : "";
}

// Writes all of `text` to `path` and forces it to disk, so a rename never exposes a short file.
bool WriteWhole(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried, and a partial write continues where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Success needs every byte written and flushed to disk; close runs even when that failed, so
    // the descriptor is released.
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
}  // namespace

UserSettings ParseSettingsText(std::string_view text, IniDocument& document,
                               std::vector<std::string>& problems) {
    document = IniDocument::Parse(text, problems);
    return ReadSettings(document, problems);
}

std::string SettingsFile::DefaultFolder() {
    // Precedence is TALVARA_CONFIG_DIR, then XDG_CONFIG_HOME, then HOME; an empty result means no
    // folder.
    if (std::string dir = Environment("TALVARA_CONFIG_DIR"); !dir.empty()) return dir;
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (std::string xdg = Environment("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/talvara";
    if (std::string home = Environment("HOME"); !home.empty()) return home + "/.config/talvara";
    return "";
}

std::string SettingsFile::Folder() const {
    return path_.empty() ? "" : fs::path(path_).parent_path().string();
}

void SettingsFile::Report(std::ostream& out, const std::string& problem) const {
    out << "talvara: " << (path_.empty() ? std::string("settings file") : path_) << ": " << problem
        << std::endl;
}

void SettingsFile::Load(const std::string& folder, std::ostream& problems) {
    // Everything is reset first, so a second Load keeps no values and no refusal from an earlier
    // file.
    Settings = {};
    document_ = {};
    keepOff_ = false;
    path_ = folder.empty() ? "" : folder + "/" + FileName;
    if (path_.empty()) {
        Report(problems,
               "no folder for it (neither TALVARA_CONFIG_DIR, XDG_CONFIG_HOME nor HOME is set); using the "
               "defaults");
        return;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    // The type is tested before the error, so a missing file is the silent first run whatever
    // error reports.
    if (status.type() == fs::file_type::not_found) return;
    const auto unreadable = [&](const std::string& why) {
        keepOff_ = true;
        Report(problems, why + "; using the defaults and leaving the file alone");
    };
    if (error) return unreadable(error.message());
    if (!fs::is_regular_file(status)) return unreadable("not a plain file");
    const std::uintmax_t size = fs::file_size(path_, error);
    if (error) return unreadable(error.message());
    // The cap is 65536 bytes; a larger file is refused before any of it is read.
    if (size > MaxFileBytes) return unreadable("larger than " + std::to_string(MaxFileBytes) + " bytes");
    std::ifstream in(path_, std::ios::binary);
    if (!in.is_open()) return unreadable(std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return unreadable("cannot be read");

    std::vector<std::string> found;
    Settings = ParseSettingsText(text, document_, found);
    // Each problem on a line of its own, so that all of them can be mended in one go; a file that
    // is not a settings file at all would otherwise flood the terminal.
    for (size_t i = 0; i < std::min(found.size(), MostProblemsNamed); ++i)
        Report(problems, found[i] + "; using the default there");
    // With 14 problems, 10 are named one per line, then "and 4 more problems".
    if (found.size() > MostProblemsNamed)
        Report(problems, "and " + std::to_string(found.size() - MostProblemsNamed) + " more problems");
}

void SettingsFile::KeepDisplaySwitch(const DisplaySettings& shown, std::ostream& problems) {
    // Only fullscreen is taken from what is shown; the rest of Settings stays as it was, and a
    // failed save is only reported.
    Settings.Display.Fullscreen = shown.Fullscreen;
    Save(problems);
}

bool SettingsFile::Save(std::ostream& problems) {
    if (path_.empty()) return false;  // said at start-up
    if (keepOff_) {
        Report(problems, "settings not saved: the file could not be read at start-up");
        return false;
    }
    // Merges Settings into the loaded document, so whatever else it holds is written back
    // unchanged.
    WriteSettings(Settings, document_);
    const fs::path folder = fs::path(path_).parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Report(problems, "settings not saved: cannot create the folder: " + error.message());
        return false;
    }
    // The process id keeps two running copies from writing the same temporary file.
    const std::string temporary = path_ + ".tmp" + std::to_string(::getpid());
    if (!WriteWhole(temporary, document_.Text()) || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        // errno is taken before unlink, which could change it.
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        Report(problems, "settings not saved: " + why);
        return false;
    }
    return true;
}

}  // namespace talvara::settings
