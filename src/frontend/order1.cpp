/*
 * Shows a timed interlude before each arcade fight: loading the screen advances the arcade stage,
 * and the timer's callback sets that stage's opponent as the second fighter, opens the fight,
 * stops the timer and closes the screen.
 */
#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/screens.h"

namespace talvara {
namespace {
// The black interlude before each arcade fight: the next stage and its opponent.
class Order1Screen : public platform::Screen {
public:
    Order1Screen()
        : platform::Screen("Order1"), DelayInOrder(*this, 30, false, [this] {
              GameSettings& settings = Module1::Settings();
              // A stage with no roster entry, past 5, leaves the previous second fighter in place.
              if (std::string code = Module1::CodeOfArcadeStage(settings.ArcadeStage); !code.empty())
                  settings.Player2Fighter = code;
              OpenFight();
              DelayInOrder.Stop();
              platform::Application::Get().Close(*this);
          }) {}

    void Load() override {
        ++Module1::Settings().ArcadeStage;
        DelayInOrder.Start();
    }

private:
    platform::Timer DelayInOrder;
};
}  // namespace

platform::Screen& Order1() {
    static Order1Screen screen;
    return screen;
}

}  // namespace talvara
