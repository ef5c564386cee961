#pragma once
// Little-endian fields for the game's datagrams: the one way they are written and read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvara::net {

class Writer {
public:
    // Every datagram starts with its format's magic byte, the format's version and its kind.
    Writer(uint8_t magic, uint8_t version, uint8_t kind) { bytes_ = {magic, version, kind}; }
    template <class T>
    void Put(T value) {
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes_.push_back(static_cast<uint8_t>(uint64_t(value) >> (8 * i)));
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads little-endian fields; a read past the end leaves `Short` set and yields zero.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    template <class T>
    T Get() {
        if (bytes_.size() - at_ < sizeof(T)) {
            Short = true;
            at_ = bytes_.size();
            return T{};
        }
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        return static_cast<T>(value);
    }
    size_t Left() const { return bytes_.size() - at_; }
    bool Short = false;

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace talvara::net
