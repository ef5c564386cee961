/*
 * Finds pictures in a pack that is linked into the program, and decodes each one the first time it
 * is asked for. Index parses the pack once into a map from name to bytes. HasScreenPicture only
 * looks a name up there. ScreenPicture also decodes the BMP and keeps the Surface for the rest of
 * the run, so the references it returns stay valid.
 */
#include "frontend/screen_pictures.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "platform/bmp_reader.h"
#include "platform/error_report.h"

extern "C" const uint8_t talvara_screens_pak[];
extern "C" const uint8_t talvara_screens_pak_end[];

namespace talvara {
namespace {

// The pack: entries of a NUL-terminated name, a 32-bit little-endian size and that many bytes.
struct Entry {
    const uint8_t* Data;
    size_t Size;
};

// Built on the first call and then kept. Parsing stops at the first entry whose name, size or
// bytes run past the end, and the entries before it are kept. For a duplicate name the first entry
// wins, because emplace does not overwrite.
const std::map<std::string, Entry, std::less<>>& Index() {
    static const auto index = [] {
        std::map<std::string, Entry, std::less<>> entries;
        const uint8_t* p = talvara_screens_pak;
        const uint8_t* end = talvara_screens_pak_end;
        while (p < end) {
            const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
            if (!nul) break;
            std::string name(reinterpret_cast<const char*>(p));
            p = static_cast<const uint8_t*>(nul) + 1;
            if (end - p < 4) break;
            // Bytes 10 02 00 00 give 0x210, which is 528.
            const size_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<size_t>(p[3]) << 24);
            p += 4;
            if (static_cast<size_t>(end - p) < size) break;
            entries.emplace(std::move(name), Entry{p, size});
            p += size;
        }
        return entries;
    }();
    return index;
}

}  // namespace

bool HasScreenPicture(const std::string& name) {
    return Index().count(name) != 0;
}

const platform::Surface& ScreenPicture(const std::string& name) {
    // A slot is made only after a decode succeeds, so a failed picture leaves nothing behind and
    // throws again on every later call.
    static std::map<std::string, std::unique_ptr<platform::Surface>, std::less<>> decoded;
    if (auto it = decoded.find(name); it != decoded.end()) return *it->second;
    auto entry = Index().find(name);
    if (entry == Index().end())
        throw platform::ErrorReport("screen picture " + name + " is missing from the program");
    platform::BmpResult result = platform::DecodeBmp(entry->second.Data, entry->second.Size, name);
    if (!result.Picture) throw platform::ErrorReport("screen picture " + name + ": " + result.Problem);
    auto& slot = decoded[name];
    slot = std::make_unique<platform::Surface>(std::move(*result.Picture));
    return *slot;
}

}  // namespace talvara
