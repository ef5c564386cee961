// The training dummy's side: its flags are decided at the pass, by the session's dummy mode.
#include "fight/control_source.h"
#include "training/training_session.h"

namespace talvara {
namespace {
class Dummy final : public ControlSource {
public:
    Dummy(const TrainingSession& session, const ControlSource& secondPlayer)
        : ControlSource(settings::PlayerControls{}), session_(session), secondPlayer_(secondPlayer) {}
    Kind Reads() const override { return Kind::Dummy; }

    ControlFlags ForPass(const FightState& fight) const override {
        switch (session_.Mode()) {
            case DummyMode::Playback:
                return session_.PlayedFlags();
            case DummyMode::SecondPlayer:
                return secondPlayer_.ForPass(fight);
            case DummyMode::Computer:
                return fight.Player2Flags;  // the computer rebuilds them in the pass
            default:
                return DummyFlags(session_.Mode(), fight, session_.DummyPlayer());
        }
    }

private:
    const TrainingSession& session_;
    const ControlSource& secondPlayer_;
};
}  // namespace

std::unique_ptr<ControlSource> DummyControls(const TrainingSession& session,
                                             const ControlSource& secondPlayer) {
    return std::make_unique<Dummy>(session, secondPlayer);
}

}  // namespace talvara
