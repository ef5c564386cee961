/*
 * Finds a WAV file's format record and samples by searching for tags rather than walking chunks.
 * Find locates the first "fmt", then the first "data" from there on. ParseWave then reads the
 * little-endian fields and checks every offset against both the data size and the 16-bit position
 * limit. Any failure returns a WaveParse with Ok false and its problem.
 */
#include "media/wave_parser.h"

#include <cstring>

namespace talvara {
namespace {
// Positions are 1-based and must stay within a signed 16-bit number.
constexpr size_t LastPosition = 32767;

// These are little-endian reads; callers check first that the bytes exist.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

WaveParse Fail(const char* problem) {
    WaveParse result;
    result.Problem = problem;
    return result;
}

// The first 1-based position p >= from where `tag` begins; 0 when the end of the data or of the
// 16-bit positions comes first.
size_t Find(const uint8_t* data, size_t size, size_t from, const char* tag, bool& tooFar) {
    const size_t length = std::strlen(tag);
    // The loop stops when the tag would run past the data, so a tag cut off by the end is not
    // found.
    for (size_t p = from; p + length - 1 <= size; ++p) {
        if (p + length - 1 > LastPosition) {
            tooFar = true;
            return 0;
        }
        if (std::memcmp(data + p - 1, tag, length) == 0) return p;
    }
    return 0;
}
}  // namespace

WaveParse ParseWave(const uint8_t* data, size_t size) {
    bool tooFar = false;
    const size_t fmt = Find(data, size, 1, "fmt", tooFar);
    if (tooFar) return Fail("the \"fmt\" tag lies beyond the 16-bit position");
    if (!fmt) return Fail("no \"fmt\" chunk");
    // The record starts eight bytes after the tag (the four-byte chunk id and its size) and is 18
    // bytes long. Example: "fmt" at position 13 puts the record at positions 21 through 38, which
    // is 0-based offset 20.
    if (fmt + 8 + 18 - 1 > LastPosition) return Fail("the format record lies beyond the 16-bit position");
    if (fmt + 8 + 18 - 1 > size) return Fail("the format record runs past the end of the file");
    const uint8_t* record = data + fmt + 8 - 1;
    WaveParse result;
    result.Format.FormatTag = U16(record);
    result.Format.Channels = U16(record + 2);
    result.Format.SamplesPerSec = U32(record + 4);
    result.Format.AvgBytesPerSec = U32(record + 8);
    result.Format.BlockAlign = U16(record + 12);
    result.Format.BitsPerSample = U16(record + 14);
    result.Format.CbSize = U16(record + 16);

    const size_t dataTag = Find(data, size, fmt, "data", tooFar);
    if (tooFar) return Fail("the \"data\" tag lies beyond the 16-bit position");
    if (!dataTag) return Fail("no \"data\" chunk after the format");
    if (dataTag + 8 > LastPosition) return Fail("the data size lies beyond the 16-bit position");
    if (dataTag + 7 > size) return Fail("the data size runs past the end of the file");
    // In a 44-byte canonical header "data" is at position 37, so the size is read at offset 40 and
    // the samples start at offset 44.
    const size_t bytes = U32(data + dataTag + 4 - 1);
    const size_t start = dataTag + 8 - 1;  // 0-based
    // After the check above, start is at most size, so the subtraction cannot wrap.
    if (bytes > size - start) return Fail("the data chunk claims more bytes than the file holds");
    result.Ok = true;
    result.SamplesOffset = start;
    result.SamplesBytes = bytes;
    return result;
}

}  // namespace talvara
