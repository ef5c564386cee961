#pragma once
// The desktop's companion programs as sequences on the page: the title (Title.exe) and the credits
// (Staff.exe) run over the game, frame by frame with the programs' own pictures and timing, until
// a key or their end, while the game goes on beneath as it does beneath the desktop's window.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/surface.h"

namespace talvara::platform::web {

class Companion {
public:
    // False for a program the page has no sequence of.
    bool Start(const std::string& program, int64_t nowMs);
    bool Active() const { return static_cast<bool>(compose_); }
    // The show's picture at `nowMs`; false, and the show over, once it has ended.
    bool Compose(int64_t nowMs, Surface& frame);
    // A key ends the show, as in the desktop's program; the key goes no further.
    void EndByKey(int64_t nowMs);

private:
    void End(const char* how, int64_t nowMs);

    std::string program_;
    int64_t startMs_ = 0;
    std::function<bool(int64_t ms, Surface& frame)> compose_;
};

}  // namespace talvara::platform::web
