#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace assetgen {
// The screens' pictures, packed into one file that the build puts inside the program: entries of
// a NUL-terminated name, a 32-bit little-endian size and the BMP bytes.
class PackWriter {
public:
    void Add(const std::string& name, const Image& image);
    void Write(const std::string& path) const;

private:
    std::vector<uint8_t> bytes_;
};
}  // namespace assetgen
