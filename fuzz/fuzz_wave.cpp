// Any bytes given to the WAV parser: either a reason, or a format and a run of samples that lies
// inside the file and is copied out the way a sound buffer takes it.
#include <cstdlib>
#include <vector>

#include "media/wave_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const talvara::WaveParse wave = talvara::ParseWave(data, size);
    if (!wave.Ok) {
        if (wave.Problem.empty()) std::abort();
        return 0;
    }
    if (wave.SamplesOffset > size || wave.SamplesBytes > size - wave.SamplesOffset) std::abort();
    const std::vector<uint8_t> samples(data + wave.SamplesOffset,
                                       data + wave.SamplesOffset + wave.SamplesBytes);
    return samples.empty() ? 0 : samples.front() & 0;
}
