// The music devices' common rule (the desktop's mixer and the page's player both follow it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/music_player_state.h"

namespace talvara::platform {
namespace {

using Action = MusicPlayerState::Action;

// Each case runs its commands on a fresh state; Open stands for Opened() and records None. Play on
// a piece already playing, Pause or Stop with nothing playing, and unknown commands do nothing;
// Play after Pause resumes, while Play after Stop or Open starts again.
TEST(MusicPlayerState, EachCommandActsOnlyWhereThePieceStandsForIt) {
    struct Case {
        std::vector<std::string> commands;
        std::vector<Action> actions;
    };
    const Case cases[] = {
        {{"Play", "Play"}, {Action::Start, Action::None}},
        {{"Pause", "Stop"}, {Action::None, Action::None}},
        {{"Play", "Pause", "Pause", "Play"}, {Action::Start, Action::Pause, Action::None, Action::Resume}},
        {{"Play", "Stop", "Play", "Pause"}, {Action::Start, Action::Halt, Action::None, Action::None}},
        {{"Play", "Pause", "Stop", "Stop"}, {Action::Start, Action::Pause, Action::Halt, Action::None}},
        {{"Play", "Open", "Play"}, {Action::Start, Action::None, Action::Start}},
        {{"Rewind", "Play"}, {Action::None, Action::Start}},
    };
    for (const Case& c : cases) {
        MusicPlayerState state;
        std::vector<Action> actions;
        for (const std::string& command : c.commands) {
            if (command == "Open") {
                state.Opened();
                actions.push_back(Action::None);
            } else {
                actions.push_back(state.Take(command));
            }
        }
        EXPECT_EQ(actions, c.actions) << ::testing::PrintToString(c.commands);
    }
}

// After StartFailed nothing counts as playing, so Pause does nothing and the next Play starts the
// piece again.
TEST(MusicPlayerState, APieceThatWouldNotStartIsTriedAgainByTheNextPlay) {
    MusicPlayerState state;
    EXPECT_EQ(state.Take("Play"), Action::Start);
    state.StartFailed();
    EXPECT_EQ(state.Take("Pause"), Action::None);
    EXPECT_EQ(state.Take("Play"), Action::Start);
}

}  // namespace
}  // namespace talvara::platform
