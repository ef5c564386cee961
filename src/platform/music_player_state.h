#pragma once
// The music devices' common rule: what each command word does to an opened piece. Play starts it
// once opened and resumes it once paused; a stopped piece stays stopped until opened again.
#include <string>

namespace talvara::platform {

class MusicPlayerState {
public:
    enum class Action { None, Start, Resume, Pause, Halt };
    // The action a device takes for "Play", "Pause" or "Stop" of its opened piece.
    Action Take(const std::string& command);
    void Opened() { state_ = State::Opened; }
    // A piece that would not start is as if just opened: the next Play tries again.
    void StartFailed() { state_ = State::Opened; }

private:
    enum class State { Opened, Playing, Paused, Stopped };
    State state_ = State::Opened;
};

}  // namespace talvara::platform
