#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvara::platform {

// The format record of a WAV file's "fmt " chunk.
struct WaveFormat {
    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    uint16_t CbSize = 0;
};

// One effect's samples, ready to play once. Dropping the last reference never cuts the sound short:
// the device keeps what is still playing until it has finished.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    virtual bool Play() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Returns nullptr when the samples cannot be taken in this format.
    virtual std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, const uint8_t* samples,
                                                      size_t bytes) = 0;
};

// The fight's MIDI player, driven by command words: "Open" (of `file`), "Play", "Pause", "Stop", "Close".
// A missing file or an unavailable device means silence; nothing is reported back.
class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    virtual void Command(const std::string& command, const std::string& file) = 0;
};

// X and Y in 0..65535 (centre about 32767) and the first two buttons.
struct JoystickState {
    int32_t X = 0, Y = 0;
    uint8_t Button0 = 0, Button1 = 0;
};

class Joystick {
public:
    virtual ~Joystick() = default;
    virtual bool Acquire() = 0;
    virtual bool Read(JoystickState& state) = 0;  // false leaves `state` as it was
};

}  // namespace talvara::platform
