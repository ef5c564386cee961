/*
 * Checks the SDL sound device by building PCM formats and sine samples by hand, passing them to
 * CreateBuffer, and playing the result. The first test constructs AudioCapture before creating the
 * device and reads the output format after it. It then measures how long each pitch sounds in the
 * captured mix. The other tests run under the dummy driver, count playing mixer channels or check
 * return values, and end with CloseSdlAudio and then SDL_Quit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/sdl_devices.h"
#include "sdl_audio_capture.h"

namespace talvara {
namespace {

using platform::WaveFormat;
using testing::AudioCapture;
using testing::ToneLevel;

// Integer division gives the frame size: 2 channels of 16 bits is a block of 4 and 192000 bytes a
// second at 48000 Hz. The 4-bit mono case comes out as a block of 0.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return {1, channels, rate, rate * block, block, bits, 0};
}

// A sine tone as a WAV file's samples: unsigned 8-bit or signed 16-bit little-endian, every channel alike.
std::vector<uint8_t> Tone(const WaveFormat& format, double hz, double seconds) {
    std::vector<uint8_t> bytes;
    // The frame count is truncated: 11025 Hz for 0.6 s gives 6615 frames, and 48000 Hz for 0.15 s
    // gives 7200.
    const int frames = static_cast<int>(format.SamplesPerSec * seconds);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 0.5 keeps every sample well inside both sample ranges.
        const double v = 0.5 * std::sin(2 * M_PI * hz * i / format.SamplesPerSec);
        for (int c = 0; c < format.Channels; ++c) {
            if (format.BitsPerSample == 8) {
                // Unsigned 8-bit samples are centred on 128, so v = 0.5 gives 128 + lround(63.5) =
                // 192 and v = -0.5 gives 64.
                bytes.push_back(static_cast<uint8_t>(128 + std::lround(127 * v)));
            } else {
                const auto s = static_cast<int16_t>(std::lround(32767 * v));
                // The low byte goes first because WAV samples are little-endian.
                bytes.push_back(static_cast<uint8_t>(s & 0xff));
                bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
            }
        }
    }
    return bytes;
}

// How long, in seconds, `hz` sounds in the mix, judged in blocks of about 23 ms.
double SecondsOfTone(const std::vector<float>& mix, double hz, int rate) {
    constexpr size_t Block = 1024;
    int blocks = 0;
    for (size_t at = 0; at + Block <= mix.size(); at += Block)
        if (ToneLevel(mix, at, Block, hz, rate) > 0.1f) ++blocks;
    // A block of 1024 frames at 44100 Hz is about 23 ms, so each counted block adds that much to
    // the total.
    return static_cast<double>(blocks) * Block / rate;
}

// The effect slot takes a second effect while the first still plays: the first, no longer held by
// anyone, must play on to its end, and both must come out at their own pitch whatever their format.
TEST(SdlSound, DisplacedEffectPlaysToItsEndBesideTheNewOne) {
    AudioCapture capture;
    auto device = platform::CreateSdlSoundDevice();
    ASSERT_NE(device, nullptr) << SDL_GetError();
    capture.NoteFormat();

    // The two formats differ in channels, rate and bit depth, so each pitch checks that its own
    // format was read correctly.
    const WaveFormat low = Pcm(1, 11025, 8), high = Pcm(2, 48000, 16);
    const auto longLow = Tone(low, 500, 0.6), shortHigh = Tone(high, 1500, 0.15);
    std::shared_ptr<platform::SoundBuffer> slot = device->CreateBuffer(low, longLow.data(), longLow.size());
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Play());
    // Reassigning the slot drops the only reference to the first buffer while it is still
    // sounding.
    slot = device->CreateBuffer(high, shortHigh.data(), shortHigh.size());
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Play());
    // After the reset neither buffer has an owner, so both must keep playing on their own.
    slot.reset();
    // Waiting 0.9 s gives room past the end of the 0.6 s tone.
    capture.WaitForMore(0.9);

    const std::vector<float> mix = capture.Finish();
    ASSERT_GT(mix.size(), static_cast<size_t>(capture.Rate() / 2));
    // The tolerances allow a few blocks of about 23 ms each at either edge of a tone.
    EXPECT_NEAR(SecondsOfTone(mix, 500, capture.Rate()), 0.6, 0.08);
    EXPECT_NEAR(SecondsOfTone(mix, 1500, capture.Rate()), 0.15, 0.06);
}

TEST(SdlSound, ManyEffectsAtOnceEachGetAChannel) {
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = platform::CreateSdlSoundDevice();
    ASSERT_NE(device, nullptr) << SDL_GetError();
    const WaveFormat format = Pcm(1, 22050, 16);
    const auto samples = Tone(format, 440, 5.0);
    auto buffer = device->CreateBuffer(format, samples.data(), samples.size());
    ASSERT_NE(buffer, nullptr);
    // The 5-second tone keeps every one of the 40 plays going until Mix_Playing(-1) counts them
    // across all channels.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(buffer->Play());
    EXPECT_EQ(Mix_Playing(-1), 40);
    platform::CloseSdlAudio();
    SDL_Quit();
}

TEST(SdlSound, FormatsTheMixerCannotTakeGiveNoBuffer) {
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = platform::CreateSdlSoundDevice();
    ASSERT_NE(device, nullptr) << SDL_GetError();
    const std::vector<uint8_t> samples(4096, 0x80);
    struct Case {
        const char* what;
        WaveFormat format;
        bool taken;
    } cases[] = {
        {"8-bit mono 8000 Hz", Pcm(1, 8000, 8), true},
        {"16-bit stereo 44100 Hz", Pcm(2, 44100, 16), true},
        {"16-bit mono 96000 Hz", Pcm(1, 96000, 16), true},
        {"compressed (tag 2)", {2, 1, 22050, 11025, 1024, 4, 32}, false},
        {"floating point (tag 3)", {3, 1, 22050, 88200, 4, 32, 0}, false},
        {"no channels", Pcm(0, 22050, 16), false},
        {"rate 0", Pcm(1, 0, 16), false},
        {"rate of 50 MHz", Pcm(1, 50000000, 16), false},
        {"24-bit", Pcm(1, 22050, 24), false},
        {"4-bit", Pcm(1, 22050, 4), false},
    };
    // A format counts as taken exactly when CreateBuffer returns a buffer.
    for (const Case& c : cases)
        EXPECT_EQ(device->CreateBuffer(c.format, samples.data(), samples.size()) != nullptr, c.taken)
            << c.what;

    // No whole frame is no sound at all, not a failure.
    auto empty = device->CreateBuffer(Pcm(2, 22050, 16), samples.data(), 3);
    ASSERT_NE(empty, nullptr);
    // Three bytes of 16-bit stereo are less than one 4-byte frame, yet Play still reports success.
    EXPECT_TRUE(empty->Play());
    platform::CloseSdlAudio();
    SDL_Quit();
}

// Buffers that outlive the output (a fight's slots at the program's end) must stay harmless.
TEST(SdlSound, BufferFromAClosedOutputDoesNotPlay) {
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = platform::CreateSdlSoundDevice();
    ASSERT_NE(device, nullptr) << SDL_GetError();
    const WaveFormat format = Pcm(1, 22050, 16);
    const auto samples = Tone(format, 440, 0.5);
    auto buffer = device->CreateBuffer(format, samples.data(), samples.size());
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->Play());
    platform::CloseSdlAudio();
    // Once the output is closed, the buffer refuses to play.
    EXPECT_FALSE(buffer->Play());
    ASSERT_TRUE(platform::OpenSdlAudio());
    // Reopening the output does not bring back a buffer made for the earlier one.
    EXPECT_FALSE(buffer->Play());
    platform::CloseSdlAudio();
    SDL_Quit();
}

}  // namespace
}  // namespace talvara
