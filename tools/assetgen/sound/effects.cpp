#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "generators.h"

namespace assetgen {
namespace {
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + bytes, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(static_cast<uint32_t>(rate), 4), put(static_cast<uint32_t>(rate * 2), 4);
    put(2, 2), put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
}
}  // namespace

void WriteSoundEffects(const std::filesystem::path& dir) {
    const char* names[] = {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "dropthing.wav",
                           "grid.wav",  "gridrun.wav", "grab.wav", "block.wav", "gridstop.wav"};
    const int rate = 22050;
    int n = 0;
    for (const char* name : names) {
        std::vector<int16_t> samples(rate / 5);
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double envelope = std::sin(M_PI * static_cast<double>(i) / samples.size());
            samples[i] = static_cast<int16_t>(12000 * envelope * std::sin(2 * M_PI * (200 + 40 * n) * t));
        }
        WriteWav(dir / name, samples, rate);
        ++n;
    }
}

}  // namespace assetgen
