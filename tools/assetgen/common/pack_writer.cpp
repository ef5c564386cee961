/*
 * Builds the pack in memory, one entry per Add in call order, and writes it all at once in Write;
 * repeated names are not checked.
 */
#include "common/pack_writer.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {

void PackWriter::Add(const std::string& name, const Image& image) {
    const std::vector<uint8_t> bmp = EncodeBmp(image);
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back(0);
    // The BMP size, low byte first.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bmp.size() >> (8 * i)));
    bytes_.insert(bytes_.end(), bmp.begin(), bmp.end());
}

void PackWriter::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    if (!out) throw std::runtime_error(path + ": cannot write");
}

}  // namespace assetgen
