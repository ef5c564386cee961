// A player's status as the lobby screen shows it, apart from the stanzas so that a build without
// libstrophe (the page's) shows the same words.
#include "lobby/lobby_stanzas.h"

namespace talvara::lobby {

const char* StatusText(Status status) {
    switch (status) {
        case Status::InMatch:
            return "in a match";
        case Status::Watching:
            return "watching";
        default:
            return "idle";
    }
}

}  // namespace talvara::lobby
