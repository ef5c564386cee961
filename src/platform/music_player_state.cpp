/*
 * Turns the Play, Pause and Stop command words into device actions according to the piece's state.
 * A command that does not fit the state, such as Pause while stopped or any other word, yields
 * None and leaves the state as it was.
 */
#include "platform/music_player_state.h"

namespace talvara::platform {

MusicPlayerState::Action MusicPlayerState::Take(const std::string& command) {
    if (command == "Play" && state_ == State::Opened) {
        state_ = State::Playing;
        return Action::Start;
    }
    if (command == "Play" && state_ == State::Paused) {
        state_ = State::Playing;
        return Action::Resume;
    }
    if (command == "Pause" && state_ == State::Playing) {
        state_ = State::Paused;
        return Action::Pause;
    }
    // Stop on a piece opened but not yet played does nothing, so the next Play still starts it.
    if (command == "Stop" && (state_ == State::Playing || state_ == State::Paused)) {
        state_ = State::Stopped;
        return Action::Halt;
    }
    return Action::None;
}

}  // namespace talvara::platform
