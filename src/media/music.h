#pragma once
#include <memory>
#include <string>

#include "platform/devices.h"

namespace talvara {

// The fight's music control: a file name and command words, nothing read back.
class MciControl {
public:
    std::string FileName;
    void SetDevice(std::unique_ptr<platform::MusicDevice> device) { device_ = std::move(device); }
    // Sends "Open", "Play", "Pause", "Stop" or "Close".
    void Command(const std::string& command);

private:
    std::unique_ptr<platform::MusicDevice> device_;
};

}  // namespace talvara
