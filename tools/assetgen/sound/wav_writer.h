#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

// A plain mono 16-bit PCM RIFF/WAVE file: a 16-byte "fmt " chunk, then "data".
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace assetgen
