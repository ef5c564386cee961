// The computer opponent: the pass rebuilds its flags after player 1's steps; between passes the
// keys only let go.
#include "fight/control_source.h"

namespace talvara {
namespace {
class Computer final : public ControlSource {
public:
    using ControlSource::ControlSource;
    Kind Reads() const override { return Kind::InPass; }
};
}  // namespace

std::unique_ptr<ControlSource> ComputerControls(const settings::PlayerControls& keys) {
    return std::make_unique<Computer>(keys);
}

}  // namespace talvara
