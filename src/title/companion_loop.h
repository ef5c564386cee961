#pragma once
// The loop both companion programs (title and credits) run: a full-screen window over the game,
// frames until a key, a close or the show's end. Header-only, since each program builds alone.
#include <SDL.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/error_report.h"
#include "platform/sdl/sdl_backend.h"

namespace talvara::companion {

// Composes the frame `ms` after the start; false when the show is over.
using ComposeFrame = std::function<bool(int64_t ms, platform::Surface& frame)>;
// Builds the show once the window is open.
using MakeShow = std::function<ComposeFrame()>;

inline int RunCompanion(int argc, char** argv, const std::string& program, const MakeShow& makeShow) {
    const std::string usage =
        "usage: " + program + " [--windowed]\n       " + program + " --help | -h | --version\n";
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << program << " " << Version << "\n";
            return 0;
        }
        if (arg != "--windowed") {
            std::cerr << program << ": unknown option " << arg << "\n" << usage;
            return 2;
        }
        windowed = true;
    }
    try {
        auto backend = platform::CreateSdlBackend({windowed, "Talvara"}, {});
        if (!backend->SetDisplayMode())
            throw platform::ErrorReport(std::string("cannot open a window: ") + SDL_GetError());
        backend->ShowCursor(false);
        const ComposeFrame compose = makeShow();
        platform::Surface frame(platform::ScreenWidth, platform::ScreenHeight, program);
        const int64_t start = backend->NowMs();
        std::vector<platform::InputEvent> input;
        while (compose(backend->NowMs() - start, frame)) {
            backend->Present(frame, platform::PresentKind::Refresh);
            input.clear();
            backend->PollInput(input);
            // Any key pressed, or the window closed, ends the show.
            if (std::any_of(input.begin(), input.end(), [](const platform::InputEvent& e) {
                    return e.Type != platform::InputEvent::Kind::KeyUp;
                }))
                break;
            backend->WaitUntil(backend->NowMs() + 16);
        }
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace talvara::companion
