#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
// Stands in for the option and selection screens until they are built: Enter or Esc closes it.
class ClosingScreen : public platform::Screen {
public:
    using platform::Screen::Screen;
    void KeyDown(int code) override {
        if (code == platform::vk::Enter || code == platform::vk::Escape) platform::Application::Get().Close(*this);
    }
};
}  // namespace

platform::Screen& Mode1() {
    static ClosingScreen screen("Mode1", {199, 74, 199 + 417, 74 + 379});
    return screen;
}
platform::Screen& Level1() {
    static ClosingScreen screen("Level1", {199, 74, 199 + 417, 74 + 379});
    return screen;
}
platform::Screen& Control1() {
    static ClosingScreen screen("Control1", {199, 74, 199 + 417, 74 + 379});
    return screen;
}
platform::Screen& Start1() {
    static ClosingScreen screen("Start1");
    return screen;
}
}  // namespace talvara
