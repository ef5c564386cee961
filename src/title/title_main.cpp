// The title program: the animated title sequence, over the game, until a key or its end.
#include <memory>

#include "title/companion_loop.h"
#include "title/title_sequence.h"

int main(int argc, char** argv) {
    using namespace talvara;
    return companion::RunCompanion(argc, argv, "Title.exe", [] {
        auto sequence = std::make_shared<title::TitleSequence>();
        return [sequence](int64_t ms, platform::Surface& frame) {
            if (ms >= title::TitleSequence::LengthMs) return false;
            sequence->Compose(ms, frame);
            return true;
        };
    });
}
