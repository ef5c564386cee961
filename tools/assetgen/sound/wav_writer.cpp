/*
 * Builds a mono 16-bit PCM WAVE file in memory and writes it out. EncodeWav puts down the 44-byte
 * header, then each sample as two little-endian bytes; WriteWav encodes first, then writes the
 * buffer in one binary write and throws if the stream has failed.
 */
#include "sound/wav_writer.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width) {
    // Writes the low `width` bytes of value, least significant first; with width 2, 0x1234ABCD
    // gives CD AB.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies only the four letters of the literal, leaving out its terminating zero.
void PutTag(std::vector<uint8_t>& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    constexpr uint16_t channels = 1;
    constexpr uint16_t bitsPerSample = 16;
    constexpr uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * blockAlign);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size counts what follows this field: the WAVE tag (4), the fmt chunk (24) and the
    // data header (8) make 36, plus the samples.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, channels, 2);
    PutLittleEndian(bytes, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz times 2 bytes gives 88200.
    PutLittleEndian(bytes, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, bitsPerSample, 2);
    PutTag(bytes, "data");
    PutLittleEndian(bytes, dataBytes, 4);
    // The cast keeps the two's-complement bits, so -1 is stored as FF FF.
    for (int16_t sample : samples) PutLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int sampleRate) {
    const std::vector<uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace assetgen
