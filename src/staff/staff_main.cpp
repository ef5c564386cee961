// The credits program: the credits roll up the screen until a key or their end.
#include <memory>

#include "staff/credits_roll.h"
#include "title/companion_loop.h"

int main(int argc, char** argv) {
    using namespace talvara;
    return companion::RunCompanion(argc, argv, "Staff.exe", [] {
        auto roll = std::make_shared<staff::CreditsRoll>();
        return [roll](int64_t ms, platform::Surface& frame) { return roll->Compose(ms, frame); };
    });
}
