// A keyboard player who chose a pad: the pad's last read replaces the flags; the keys only let go.
#include "fight/control_source.h"

namespace talvara {
namespace {
class Pad final : public ControlSource {
public:
    Pad(const settings::PlayerControls& keys, const PadSeats& pads, int player)
        : ControlSource(keys), pads_(pads), player_(player) {}
    Kind Reads() const override { return Kind::Pad; }

private:
    void Over(ControlFlags& flags) const override { flags = pads_.Flags(player_); }

    const PadSeats& pads_;
    int player_;
};
}  // namespace

std::unique_ptr<ControlSource> PadControls(const settings::PlayerControls& keys, const PadSeats& pads,
                                           int player) {
    return std::make_unique<Pad>(keys, pads, player);
}

}  // namespace talvara
