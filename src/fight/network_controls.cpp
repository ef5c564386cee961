// The other machine's player of an online fight: no key or device of this machine drives the side;
// its flags for a pass are the ones the rollback session runs it on.
#include <stdexcept>

#include "fight/control_source.h"

namespace talvara {
namespace {
class Network final : public ControlSource {
public:
    explicit Network(const RemotePlayer& remote)
        : ControlSource(settings::PlayerControls{}), remote_(remote) {}
    Kind Reads() const override { return Kind::Network; }

    ControlFlags ForPass(const FightState&) const override { return remote_.NextPassFlags(); }

private:
    const RemotePlayer& remote_;
};
}  // namespace

std::unique_ptr<ControlSource> NetworkControls(const RemotePlayer* remote) {
    if (!remote) throw std::logic_error("a network side outside an online fight");
    return std::make_unique<Network>(*remote);
}

}  // namespace talvara
