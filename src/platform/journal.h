#pragma once
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"

namespace talvara::platform {

// Records what the event pump delivered to the game (keys, timer ticks, joystick reads), each
// stamped with the number of pumps before it, and plays such a record back pump for pump. Passes
// are deterministic, so a replayed run reaches the recorded state whatever the backend's clock does.
class Journal {
public:
    struct Entry {
        uint64_t Pump = 0;
        std::string Kind;  // "key", "tick", "joy", "end"
        std::vector<std::string> Words;
    };

    static Journal& Get();
    void StartRecording(const std::string& path, const std::string& options);  // throws ErrorReport
    // Returns the options the record was made with.
    std::string StartReplay(const std::string& path);  // throws UsageError
    bool Recording() const { return out_ != nullptr; }
    bool Replaying() const { return replaying_; }

    uint64_t Pumps() const { return pumps_; }
    void CountPump() { ++pumps_; }
    void Record(const std::string& kind, const std::string& words);
    // The recorded entries of the pump now running (after CountPump), in order.
    std::vector<Entry> TakeDue();
    // The joystick read recorded at this point, if any; false leaves `state` alone.
    bool TakeJoystick(JoystickState& state);
    bool Exhausted() const { return replaying_ && entries_.empty(); }
    void Close();

private:
    std::unique_ptr<std::ofstream> out_;
    bool replaying_ = false;
    uint64_t pumps_ = 0;
    std::deque<Entry> entries_;
};

}  // namespace talvara::platform
