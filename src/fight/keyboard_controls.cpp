// A player on the keyboard: their keys hold their flags.
#include "fight/control_source.h"

namespace talvara {
namespace {
class Keyboard final : public ControlSource {
public:
    using ControlSource::ControlSource;
    Kind Reads() const override { return Kind::Keys; }

private:
    void Press(bool& flag) override { flag = true; }
};
}  // namespace

std::unique_ptr<ControlSource> KeyboardControls(const settings::PlayerControls& keys) {
    return std::make_unique<Keyboard>(keys);
}

}  // namespace talvara
