/*
 * Turns the game's PCM wave data into Web Audio buffers on the page. CreateBuffer checks the
 * format, converts the whole frames to planar floats and hands them over once, getting an id back.
 * Each buffer's Play asks the page to start that id with the game's time, and destroying the
 * buffer frees the id. An id of 0, for empty samples or when the page is absent, makes the buffer
 * silent.
 */
#include "platform/web/web_sound.h"

#include <emscripten.h>

#include <vector>

EM_JS(int, talvara_sound_create, (const float* samples, int channels, int frames, int rate), {
    const page = globalThis.talvaraPage;
    return page ? page.createSound(HEAPF32.slice(samples >> 2, (samples >> 2) + channels * frames), channels,
                                   frames, rate)
                : 0;
});
EM_JS(void, talvara_sound_play, (int id, double nowMs), {
    const page = globalThis.talvaraPage;
    if (page) page.playSound(id, nowMs);
});
EM_JS(void, talvara_sound_free, (int id), {
    const page = globalThis.talvaraPage;
    if (page) page.freeSound(id);
});

namespace talvara::platform::web {
namespace {

constexpr uint16_t PcmTag = 1;
constexpr uint32_t LowestRate = 3000;  // Web Audio's own limits
constexpr uint32_t HighestRate = 384000;
constexpr uint16_t MostChannels = 8;

// The samples as Web Audio takes them: one run of floats in -1..1 per channel.
std::vector<float> Planar(const WaveFormat& format, const uint8_t* samples, size_t frames) {
    std::vector<float> planar(frames * format.Channels);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < format.Channels; ++c) {
            const size_t i = f * format.Channels + c;
            // 8-bit samples are unsigned around 128, and 16-bit ones are little-endian signed.
            // Byte 0 gives -1.0, byte 255 gives 0.9921875, and the bytes 0x00 0x80 give -1.0.
            const float v = format.BitsPerSample == 8
                                ? (static_cast<float>(samples[i]) - 128.0f) / 128.0f
                                : static_cast<float>(static_cast<int16_t>(samples[2 * i] | samples[2 * i + 1] << 8)) /
                                      32768.0f;
            // Interleaved input becomes channel-major output: in stereo, frame f's right sample
            // lands at frames + f.
            planar[c * frames + f] = v;
        }
    return planar;
}

class WebSoundBuffer : public SoundBuffer {
public:
    WebSoundBuffer(int id, std::function<int64_t()> nowMs) : id_(id), nowMs_(std::move(nowMs)) {}
    ~WebSoundBuffer() override {
        if (id_) talvara_sound_free(id_);
    }
    bool Play() override {
        if (id_) talvara_sound_play(id_, static_cast<double>(nowMs_()));
        // Play reports success even when the buffer is silent.
        return true;
    }

private:
    int id_;  // 0: no samples, nothing to play
    std::function<int64_t()> nowMs_;
};

class WebSoundDevice : public SoundDevice {
public:
    explicit WebSoundDevice(std::function<int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, const uint8_t* samples,
                                              size_t bytes) override {
        // Unsupported formats give no buffer at all, unlike empty samples, which give a silent
        // one.
        if (format.FormatTag != PcmTag || format.Channels == 0 || format.Channels > MostChannels) return nullptr;
        if (format.SamplesPerSec < LowestRate || format.SamplesPerSec > HighestRate) return nullptr;
        if (format.BitsPerSample != 8 && format.BitsPerSample != 16) return nullptr;
        // A last partial frame cannot be played.
        const size_t frames = bytes / (static_cast<size_t>(format.Channels) * format.BitsPerSample / 8);
        if (frames == 0) return std::make_shared<WebSoundBuffer>(0, nowMs_);
        const std::vector<float> planar = Planar(format, samples, frames);
        // The page copies the floats out of the heap with slice, so planar may go once this
        // returns.
        const int id = talvara_sound_create(planar.data(), format.Channels, static_cast<int>(frames),
                                            static_cast<int>(format.SamplesPerSec));
        return std::make_shared<WebSoundBuffer>(id, nowMs_);
    }

private:
    std::function<int64_t()> nowMs_;
};

}  // namespace

std::unique_ptr<SoundDevice> CreateWebSoundDevice(std::function<int64_t()> nowMs) {
    return std::make_unique<WebSoundDevice>(std::move(nowMs));
}

}  // namespace talvara::platform::web
