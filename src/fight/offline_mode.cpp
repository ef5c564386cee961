// Both players at this machine, or one against the computer: the screen's own loop, plain passes.
#include "fight/fight_mode.h"

namespace talvara {
namespace {
class Offline final : public FightMode {};
}  // namespace

std::unique_ptr<FightMode> OfflineMode() {
    return std::make_unique<Offline>();
}

}  // namespace talvara
