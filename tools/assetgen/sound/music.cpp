#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators.h"

namespace assetgen {

void WriteMusic(const std::filesystem::path& dir) {
    for (char code : std::string("npsumrgit")) {
        std::vector<uint8_t> track;
        auto note = [&](uint8_t key) {
            track.insert(track.end(), {0x00, 0x90, key, 0x50, 0x83, 0x60, 0x80, key, 0x00});
        };
        for (int bar = 0; bar < 8; ++bar)
            for (uint8_t key : {60, 64, 67, 72}) note(static_cast<uint8_t>(key + (code % 5)));
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
        std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
        for (int i = 3; i >= 0; --i) file.push_back(static_cast<uint8_t>(track.size() >> (8 * i)));
        file.insert(file.end(), track.begin(), track.end());
        std::ofstream out(dir / ("Music-" + std::string(1, code) + ".mid"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) throw std::runtime_error("cannot write music");
    }
}

}  // namespace assetgen
