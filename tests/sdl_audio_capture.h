#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio_output.h"
#include "support/game_run.h"
#include "support/scoped_env.h"

namespace talvara::testing {

// Everything the mixer plays goes to a file through SDL's disk audio driver, in the output's own
// format, which is read back as the left channel's samples.
class AudioCapture {
public:
    AudioCapture() : driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", dir_.File("mix.raw")) {}
    ~AudioCapture() {
        platform::CloseSdlAudio();
        SDL_Quit();
    }

    int Rate() const { return rate_; }

    // Call after the device is open: the format the file will hold.
    void NoteFormat() {
        Uint16 format = 0;
        Mix_QuerySpec(&rate_, &format, &channels_);
        format_ = format;
    }

    // Waits until the driver has written `seconds` more of sound than when called. The disk driver
    // writes at the sound card's pace, so this ends on samples written, not on the clock; counting
    // from the call leaves out however long a busy machine took before it.
    void WaitForMore(double seconds) {
        const std::uintmax_t start = BytesWritten();
        const auto more = static_cast<std::uintmax_t>(seconds * rate_) * 2 * static_cast<std::uintmax_t>(channels_);
        while (BytesWritten() < start + more) SDL_Delay(5);
    }

    std::vector<float> Finish() {
        platform::CloseSdlAudio();
        std::ifstream in(dir_.File("mix.raw"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> left;
        if (format_ != AUDIO_S16SYS || channels_ <= 0) return left;
        const size_t frameBytes = 2 * static_cast<size_t>(channels_);
        for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + at, 2);
            left.push_back(sample / 32768.0f);
        }
        return left;
    }

private:
    std::uintmax_t BytesWritten() const {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(dir_.File("mix.raw"), error);
        return error ? 0 : bytes;
    }

    TempDir dir_;
    ScopedEnv driver_, file_;
    int rate_ = 0, channels_ = 0;
    Uint16 format_ = 0;
};

// The amplitude of one frequency in a stretch of samples (Goertzel).
inline float ToneLevel(const std::vector<float>& samples, size_t begin, size_t count, double hz, int rate) {
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = begin; i < begin + count && i < samples.size(); ++i) {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return static_cast<float>(2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count));
}

}  // namespace talvara::testing
