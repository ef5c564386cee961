// Player 1 on the joystick: its last read replaces the flags; the keys only let go.
#include "fight/control_source.h"
#include "media/joystick_input.h"

namespace talvara {
namespace {
class Joystick final : public ControlSource {
public:
    using ControlSource::ControlSource;
    Kind Reads() const override { return Kind::Joystick; }
    void Poll() override {
        if (basDInput::HasDevice()) basDInput::ReadState(state_);
    }

private:
    void Over(ControlFlags& flags) const override { basDInput::MapToFlags(state_, flags); }

    platform::JoystickState state_;
};
}  // namespace

std::unique_ptr<ControlSource> JoystickControls(const settings::PlayerControls& keys) {
    return std::make_unique<Joystick>(keys);
}

}  // namespace talvara
