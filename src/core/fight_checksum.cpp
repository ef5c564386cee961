/*
 * Turns a fight state into bytes by visiting its fields in the header's fixed order, each as
 * little-endian bytes of its own width, and builds the serialisation, the checksum and the field
 * comparison from that one walk, hidden fields included.
 */
#include "core/fight_checksum.h"

#include <cstdio>
#include <type_traits>

namespace talvara {
namespace {
template <class T>
size_t LittleEndian(T value, uint8_t (&bytes)[8]) {
    using Unsigned = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>>;
    // Signed values convert modulo 2^n, so an int16_t of -2 becomes 0xFFFE, is written FE FF and
    // returns 2; bool takes one byte.
    const auto bits = static_cast<Unsigned>(value);
    for (size_t i = 0; i < sizeof(Unsigned); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return sizeof(Unsigned);
}

template <class T>
void AppendLittleEndian(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[8];
    out.insert(out.end(), bytes, bytes + LittleEndian(value, bytes));
}

std::vector<uint8_t> FieldBytes(const FightState& state, std::vector<std::string>* names,
                                std::vector<size_t>* ends) {
    std::vector<uint8_t> out;
    out.reserve(256);
    VisitFightState(state, [&](const char* prefix, const char* name, auto value, Shown) {
        AppendLittleEndian(out, value);
        if (names) names->push_back(std::string(prefix) + name);
        // ends[i] is one past field i's last byte, so field i spans ends[i-1] to ends[i].
        if (ends) ends->push_back(out.size());
    });
    return out;
}
}  // namespace

std::vector<uint8_t> Serialise(const FightState& state) {
    return FieldBytes(state, nullptr, nullptr);
}

uint64_t Checksum(const FightState& state) {
    uint64_t hash = FnvOffset;
    VisitFightState(state, [&hash](const char*, const char*, auto value, Shown) {
        uint8_t bytes[8];
        // Hashing field by field in visit order gives the same value as FNV-1a over Serialise's
        // bytes, without building the vector.
        hash = Fnv1a(hash, bytes, LittleEndian(value, bytes));
    });
    return hash;
}

std::string ChecksumText(uint64_t checksum) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(checksum));
    return text;
}

std::string FirstDifference(const FightState& a, const FightState& b) {
    std::vector<std::string> names;
    std::vector<size_t> ends;
    const std::vector<uint8_t> left = FieldBytes(a, &names, &ends);
    const std::vector<uint8_t> right = Serialise(b);
    size_t begin = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // Both states serialise the same fields at the same widths, so a field's byte range is the
        // same in both.
        for (size_t k = begin; k < ends[i]; ++k)
            if (left[k] != right[k]) return names[i];
        begin = ends[i];
    }
    return "";
}

}  // namespace talvara
