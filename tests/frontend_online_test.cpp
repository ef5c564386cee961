// The online screen's own words: the address field, and a call that nobody answers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "frontend/online1.h"
#include "frontend/own_settings.h"
#include "frontend_harness.h"
#include "net/online_session.h"
#include "support/relay_process.h"

namespace talvara::testing {
namespace {
namespace vk = platform::vk;

class OnlineScreenTest : public ScreensHarness {
protected:
    Online1Screen& online = Online1Screen::Get();

    void OpenJoinField() {
        OwnSettings().Settings.Online.Address.clear();
        app_.Open(online);
        Press(vk::Right);
        Press(vk::Enter);
    }
    // Typed text, as the system's text input delivers it character by character.
    void Type(const std::string& text) {
        for (char c : text) online.KeyPress(static_cast<unsigned char>(c));
    }
    std::string Field() const { return online.InfoLines()[1].Text; }
};

// The field takes a host's name or address with a port, and nothing else; Enter on an empty field
// says what is missing instead of calling.
TEST_F(OnlineScreenTest, TheJoinFieldTakesHostNamesAndSaysWhatIsMissing) {
    OpenJoinField();
    EXPECT_EQ(Field(), "_");
    Press(vk::Enter);
    EXPECT_EQ(online.ProblemLine().Text, "type the host's address or name first");
    EXPECT_FALSE(net::OnlineSession::Get().Active());

    Type("Game-Host.example");
    Type(" !_/@\xC3\xA9");
    online.KeyDown(vk::Semicolon);
    Type("7601");
    EXPECT_EQ(Field(), "Game-Host.example:7601_");
    Press(vk::Backspace);
    EXPECT_EQ(Field(), "Game-Host.example:760_");
    Press(vk::Escape);
    Press(vk::Escape);
}

// Calling a port where nobody answers counts down on the screen, and gives up with the address named.
TEST_F(OnlineScreenTest, ACallNobodyAnswersCountsDownAndGivesUp) {
    LoopbackSocket silent;
    app_.Open(online);
    ASSERT_TRUE(online.StartJoin("127.0.0.1", uint16_t(silent.Port())));
    std::vector<std::string> shown;
    // The screen counts on the harness's clock, run through its five seconds at once; ENet gives up
    // on the wall clock, which the loop then waits for.
    for (int step = 0; step < 1000 && online.ProblemLine().Text.empty(); ++step) {
        RunUntil(Now() + 100);
        if (!Field().empty() && (shown.empty() || Field() != shown.back())) shown.push_back(Field());
        if (step > 60) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(online.ProblemLine().Text, "no answer from 127.0.0.1:" + std::to_string(silent.Port()));
    const std::vector<std::string> countdown = {
        "no answer yet: giving up in 5 s", "no answer yet: giving up in 4 s", "no answer yet: giving up in 3 s",
        "no answer yet: giving up in 2 s", "no answer yet: giving up in 1 s", "no answer yet: giving up in 0 s"};
    EXPECT_EQ(shown, countdown);
    EXPECT_FALSE(net::OnlineSession::Get().Active());
    Press(vk::Escape);
}

}  // namespace
}  // namespace talvara::testing
