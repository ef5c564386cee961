#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/devices.h"

namespace talvara {

// Where a WAV file's format record and samples are, found the way the game always found them:
// the first "fmt" anywhere, then the first "data" from there on. Positions count as the old
// 16-bit numbers did, so a tag too far into the file is not found.
struct WaveParse {
    bool Ok = false;
    std::string Problem;
    platform::WaveFormat Format;
    size_t SamplesOffset = 0;
    size_t SamplesBytes = 0;
};

WaveParse ParseWave(const uint8_t* data, size_t size);

// No larger file can be a WAV file that the parser accepts: its tags within the 16-bit positions,
// then at most 4 GiB of samples; where memory is addressed in 32 bits, whatever fits.
constexpr size_t MaxWaveFileBytes =
    static_cast<size_t>(std::min<uint64_t>(32767 + 8 + uint64_t{UINT32_MAX}, SIZE_MAX));

}  // namespace talvara
