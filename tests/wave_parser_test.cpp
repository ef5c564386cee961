/*
 * Checks ParseWave on RIFF WAVE files built byte by byte in memory. Helpers assemble little-endian
 * fields, a 16-byte PCM fmt chunk, a data chunk and the RIFF header that wraps them. Good files
 * must yield the samples' offset and size and the format fields. Broken ones must fail with a
 * Problem text that contains a given phrase.
 */
#include "media/wave_parser.h"

#include <gtest/gtest.h>

#include <string>

using talvara::ParseWave;

namespace {
// Writes the lowest byte first, so 10000 (hex 2710) becomes the hex bytes 10 27 00 00.
std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}
// Takes the low two bytes of Le32's four.
std::string Le16(uint16_t v) {
    return Le32(v).substr(0, 2);
}

// Builds sixteen bytes of PCM format (tag 1) after the chunk header. For the defaults, align is 1
// * 16 / 8 = 2 bytes a frame and the byte rate is 22050 * 2 = 44100.
std::string Fmt(uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) +
           Le16(bits);
}
std::string Data(const std::string& samples) {
    return "data" + Le32(static_cast<uint32_t>(samples.size())) + samples;
}
// The RIFF size counts the four bytes of "WAVE" plus the body, not the eight bytes of the RIFF
// header itself.
std::string Riff(const std::string& body) {
    return "RIFF" + Le32(static_cast<uint32_t>(body.size() + 4)) + "WAVE" + body;
}

// Hands the string's bytes and length to the parser as raw unsigned bytes.
talvara::WaveParse Parse(const std::string& file) {
    return ParseWave(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}
}  // namespace

TEST(WaveParser, FindsFormatAndSamples) {
    struct Case {
        const char* Name;
        std::string File;
        size_t Bytes;
    };
    const Case cases[] = {
        {"plain", Riff(Fmt() + Data("abcd")), 4},
        {"format after a list chunk", Riff("LIST" + Le32(4) + "INFO" + Fmt(2, 44100, 8) + Data("xy")), 2},
        {"empty samples", Riff(Fmt() + Data("")), 0},
    };
    for (const Case& c : cases) {
        auto wave = Parse(c.File);
        ASSERT_TRUE(wave.Ok) << c.Name << ": " << wave.Problem;
        EXPECT_EQ(wave.SamplesBytes, c.Bytes) << c.Name;
        // Every good case ends with its data chunk, so the samples the parser reports must be the
        // file's last Bytes bytes.
        EXPECT_EQ(c.File.substr(wave.SamplesOffset, wave.SamplesBytes),
                  c.File.substr(c.File.size() - c.Bytes))
            << c.Name;
        EXPECT_EQ(wave.Format.FormatTag, 1) << c.Name;
    }
    // Reparses the list-chunk case to check the channel, rate and bit fields, which the loop
    // leaves out.
    auto stereo = Parse(Riff("LIST" + Le32(4) + "INFO" + Fmt(2, 44100, 8) + Data("xy")));
    EXPECT_EQ(stereo.Format.Channels, 2);
    EXPECT_EQ(stereo.Format.SamplesPerSec, 44100u);
    EXPECT_EQ(stereo.Format.BitsPerSample, 8);
}

TEST(WaveParser, RefusesBrokenFilesWithAReasonAndNeverReadsPastTheEnd) {
    struct Case {
        const char* Name;
        std::string File;
        const char* Problem;
    };
    // With this JUNK chunk first, the fmt chunk starts at byte 12 + 8 + 32800 = 32820, beyond
    // 32767.
    const std::string padding(32800, 'x');
    const Case cases[] = {
        {"no fmt", Riff(Data("abcd")), "fmt"},
        // The record read after "fmt" takes two bytes beyond a plain 16-byte chunk, so these files
        // end in a further chunk.
        {"data before fmt", Riff(Data("abcd") + Fmt() + "JUNK" + Le32(0)), "data"},
        {"no data", Riff(Fmt() + "JUNK" + Le32(0)), "data"},
        {"size beyond the end", Riff(Fmt()) + "data" + Le32(1000) + "ab", "more bytes"},
        {"size field cut", Riff(Fmt()) + "data" + "\x04", "past the end"},
        {"format cut", std::string("RIFF....WAVEfmt ") + Le32(16) + Le16(1), "past the end"},
        {"tag past the 16-bit position", Riff("JUNK" + Le32(32800) + padding + Fmt() + Data("ab")), "16-bit"},
        {"empty file", "", "fmt"},
    };
    // A refusal passes only when Ok is false and Problem contains the case's phrase; no other
    // field is checked here.
    for (const Case& c : cases) {
        auto wave = Parse(c.File);
        EXPECT_FALSE(wave.Ok) << c.Name;
        EXPECT_NE(wave.Problem.find(c.Problem), std::string::npos) << c.Name << ": " << wave.Problem;
    }
}
