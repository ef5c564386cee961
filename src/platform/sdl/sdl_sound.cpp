/*
 * Turns WAV sample data into sounds that play through the shared SDL mixer output.
 * CreateSdlSoundDevice yields a device only when the output opens; CreateBuffer checks the wave
 * format, converts the samples to the mixer's rate, sample format and channels through an SDL
 * audio stream, and wraps them with the number of the output opening they were made for. Play
 * refuses a buffer once that opening has changed, because its samples match an output that is
 * gone.
 */
#include <SDL.h>

#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_devices.h"

namespace talvara::platform {
namespace {

// Only the PCM format tag is accepted, with 1 to 8 channels and 8 or 16 bits.
constexpr uint16_t PcmTag = 1;
constexpr uint32_t LowestRate = 1000;
constexpr uint32_t HighestRate = 384000;
constexpr uint16_t MostChannels = 8;

class SdlSoundBuffer : public SoundBuffer {
public:
    SdlSoundBuffer(std::shared_ptr<MixedSamples> samples, unsigned opening)
        : samples_(std::move(samples)), opening_(opening) {}

    bool Play() override {
        // A buffer with no samples counts as played.
        if (samples_->Empty()) return true;
        // Converted for an earlier opening of the output, whose spec may differ from the current
        // one.
        if (opening_ != SdlAudioOpening()) return false;
        return PlayToEnd(samples_);
    }

private:
    std::shared_ptr<MixedSamples> samples_;
    unsigned opening_;
};

// The file's samples converted to the output's rate, sample format and channels.
std::shared_ptr<MixedSamples> ConvertToOutput(const WaveFormat& format, const uint8_t* samples,
                                              size_t bytes) {
    if (format.FormatTag != PcmTag || format.Channels == 0 || format.Channels > MostChannels) return nullptr;
    if (format.SamplesPerSec < LowestRate || format.SamplesPerSec > HighestRate) return nullptr;
    if (format.BitsPerSample != 8 && format.BitsPerSample != 16) return nullptr;
    int outRate = 0, outChannels = 0;
    Uint16 outFormat = 0;
    // Fails when the mixer has no open output.
    if (!Mix_QuerySpec(&outRate, &outFormat, &outChannels)) return nullptr;

    // A last partial frame cannot be played; WAV files rarely have one, but the size is the file's word.
    const size_t frameBytes = static_cast<size_t>(format.Channels) * format.BitsPerSample / 8;
    // Example: stereo 16-bit frames are 4 bytes, so 1027 bytes become 1024.
    const size_t wholeBytes = bytes - bytes % frameBytes;
    // Data shorter than one frame gives an empty buffer, which Play treats as done.
    if (wholeBytes == 0) return std::make_shared<MixedSamples>(std::vector<uint8_t>());
    // SDL_AudioStreamPut takes an int length, so larger data is refused.
    if (wholeBytes > static_cast<size_t>(SDL_MAX_SINT32)) return nullptr;

    // 8-bit WAV samples are unsigned and 16-bit ones signed little-endian.
    const SDL_AudioFormat inFormat = format.BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream = SDL_NewAudioStream(inFormat, static_cast<Uint8>(format.Channels),
                                                 static_cast<int>(format.SamplesPerSec), outFormat,
                                                 static_cast<Uint8>(outChannels), outRate);
    if (!stream) return nullptr;
    std::vector<uint8_t> converted;
    // The flush makes the stream give up the tail it holds back for resampling; if the put or the
    // flush fails, `converted` stays empty and the result is nullptr.
    if (SDL_AudioStreamPut(stream, samples, static_cast<int>(wholeBytes)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
        // A negative count from SDL_AudioStreamGet empties the vector, which also ends in nullptr.
        converted.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (converted.empty()) return nullptr;
    return std::make_shared<MixedSamples>(std::move(converted));
}

class SdlSoundDevice : public SoundDevice {
public:
    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, const uint8_t* samples,
                                              size_t bytes) override {
        if (!OpenSdlAudio()) return nullptr;
        auto mixed = ConvertToOutput(format, samples, bytes);
        if (!mixed) return nullptr;
        return std::make_shared<SdlSoundBuffer>(std::move(mixed), SdlAudioOpening());
    }
};

}  // namespace

std::unique_ptr<SoundDevice> CreateSdlSoundDevice() {
    if (!OpenSdlAudio()) return nullptr;
    return std::make_unique<SdlSoundDevice>();
}

}  // namespace talvara::platform
