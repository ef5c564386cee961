/*
 * Reads and writes the dummy's recording slots as files: a header line, then one byte of control
 * flags per pass. ParseSlot checks a file's bytes and SlotFileBytes builds them, so a pass list
 * ParseSlot accepts comes back unchanged. LoadSlot and SaveSlot find the file through
 * SettingsFolder and SlotPath. They report failures as text in the caller's `problem` string
 * instead of throwing.
 */
#include "training/recording_slots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace talvara {
namespace {
constexpr std::string_view Header = "talvara-slot 1\n";
constexpr uint8_t FlagBits = 0x3f;
}  // namespace

// Checks run in order: header, then length, then each byte. The first failure fills Problem and
// leaves Ok false and Passes empty.
SlotParse ParseSlot(const uint8_t* data, size_t size) {
    SlotParse parse;
    if (size < Header.size() ||
        std::string_view(reinterpret_cast<const char*>(data), Header.size()) != Header) {
        parse.Problem = "not a training slot (it does not start with \"talvara-slot 1\")";
        return parse;
    }
    // Every byte after the header is one pass; for example, the header plus 3 bytes gives 3
    // passes.
    const size_t passes = size - Header.size();
    if (passes > MostPassesInASlot) {
        parse.Problem = "holds " + std::to_string(passes) + " passes, more than the " +
                        std::to_string(MostPassesInASlot) + " a slot keeps";
        return parse;
    }
    for (size_t i = Header.size(); i < size; ++i) {
        // Any bit above the six control flags rejects the file. The reported pass number counts
        // from 1, so the first byte after the header is pass 1.
        if (data[i] & ~FlagBits) {
            parse.Problem = "pass " + std::to_string(i - Header.size() + 1) + " holds the byte " +
                            std::to_string(data[i]) + ", which is no set of controls";
            return parse;
        }
    }
    parse.Passes.assign(data + Header.size(), data + size);
    parse.Ok = true;
    return parse;
}

std::vector<uint8_t> SlotFileBytes(const std::vector<uint8_t>& passes) {
    std::vector<uint8_t> bytes(Header.size() + passes.size());
    std::copy(Header.begin(), Header.end(), bytes.begin());
    std::copy(passes.begin(), passes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(Header.size()));
    return bytes;
}

std::string SettingsFolder() {
    // Empty variables count as unset. With none set, the folder is the current directory.
    if (const char* dir = std::getenv("TALVARA_CONFIG_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/talvara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/talvara";
    return ".";
}

std::string SlotPath(int slot) {
    return SettingsFolder() + "/training-slot-" + std::to_string(slot) + ".rec";
}

std::vector<uint8_t> LoadSlot(int slot, std::string& problem) {
    const std::string path = SlotPath(slot);
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, is an empty slot with no problem
    // reported.
    if (!std::filesystem::exists(path, error)) return {};
    // Oversized files are rejected before they are read. If the size cannot be read, this check is
    // skipped and the parse below decides.
    if (std::filesystem::file_size(path, error) > MostPassesInASlot + Header.size() + 1 && !error) {
        problem = path + ": larger than any training slot";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file also sets failbit, so only a failure without eof counts as a read
    // error.
    if (!in.eof() && in.fail()) {
        problem = path + ": cannot be read";
        return {};
    }
    SlotParse parse = ParseSlot(bytes.data(), bytes.size());
    // On success `problem` is left untouched, so callers pass it in empty. On failure Passes is
    // empty, so an unusable file loads as an empty slot.
    if (!parse.Ok) problem = path + ": " + parse.Problem;
    return parse.Passes;
}

bool SaveSlot(int slot, const std::vector<uint8_t>& passes, std::string& problem) {
    const std::string path = SlotPath(slot);
    std::error_code error;
    std::filesystem::create_directories(SettingsFolder(), error);
    // Written beside and then renamed, so that a failed write leaves the slot as it was.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = SlotFileBytes(passes);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after close so that a failure to flush the buffered bytes also counts.
        if (!out) {
            std::filesystem::remove(partial, error);
            problem = path + ": cannot be written";
            return false;
        }
    }
    // The error_code overload clears `error` on success, so an unreported failure from
    // create_directories does not count here.
    std::filesystem::rename(partial, path, error);
    if (error) {
        problem = path + ": cannot be written (" + error.message() + ")";
        return false;
    }
    return true;
}

}  // namespace talvara
