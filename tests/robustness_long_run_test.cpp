// A hundred fights in one process, played through the real screens by pseudo-random input: nothing
// may fail, and every picture, sound buffer and music object of a fight must be gone again after
// it, so that the heap in use after the hundredth fight is what it was after the first. Under the
// sanitizers the same run also proves that nothing leaks and nothing is read out of bounds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fight/form1.h"
#include "fight_screen_probe.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/program_folder.h"

extern "C" const uint8_t talvara_screens_pak[];
extern "C" const uint8_t talvara_screens_pak_end[];
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's own count
#endif

namespace talvara {
namespace {
namespace vk = platform::vk;
using platform::InputEvent;

// Bytes of heap in use by the whole process. The sanitizer counts exactly what is allocated; malloc
// also counts the small blocks its thread cache keeps for reuse, at most 7 of each of its 64 sizes
// up to 1 KiB: 240 KiB at the very most.
#if defined(__SANITIZE_ADDRESS__)
size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
constexpr size_t HeapCountSlack = 0;
#else
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
constexpr size_t HeapCountSlack = 240 * 1024;
#endif

// The screens, and every picture they have shown, live from their first use to the end of the
// program. Making them all first keeps them out of what the fights are measured by.
void MakeEveryScreenAndPicture() {
    for (platform::Screen& (*screen)() : {Menu1, Mode1, Level1, Control1, Start1, Order1, Continue1, GameOver1})
        screen();
    Form1::Get();
    for (const uint8_t* p = talvara_screens_pak; p < talvara_screens_pak_end;) {
        const std::string name(reinterpret_cast<const char*>(p));
        p += name.size() + 1;
        const size_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<size_t>(p[3]) << 24);
        p += 4 + size;
        ScreenPicture(name);
    }
}

struct Measure {
    int FightsDone;
    size_t Bytes;
};

// A backend with the headless devices and a virtual clock, whose input is a player that looks at
// the screen it faces: menus and selections are gone through, fights get random keys and end by
// Esc or by a knock-out after a second or so.
class RandomPlayer : public platform::Backend {
  public:
    RandomPlayer(bool twoPlayers, int fights) : twoPlayers_(twoPlayers), fights_(fights), random_(20240611) {
        atStart1_.reserve(fights + 8);
        peaks_.reserve(fights + 8);
    }

    const std::vector<Measure>& AtSelection() const { return atStart1_; }
    const std::vector<size_t>& Peaks() const { return peaks_; }
    int FightsDone() const { return fightsDone_; }
    int CreditsLaunched() const { return credits_; }

    int64_t NowMs() override { return clock_ / 60; }
    void PollInput(std::vector<InputEvent>& out) override {
        Plan();
        while (!queue_.empty() && queue_.front().At <= NowMs()) {
            out.push_back(queue_.front().Event);
            queue_.pop_front();
        }
    }
    void WaitUntil(int64_t deadlineMs) override {
        Plan();
        const int64_t next = std::min(deadlineMs, queue_.empty() ? nextPlanAt_ : queue_.front().At);
        clock_ = std::max(clock_, next * 60);
    }
    void Present(const platform::Surface&, platform::PresentKind kind) override {
        if (kind != platform::PresentKind::Flip) return;
        clock_ += 1000;
        peak_ = std::max(peak_, HeapInUse());
    }
    bool SetDisplayMode() override { return true; }
    void RestoreDisplayMode() override {}
    void ShowCursor(bool) override {}
    void MessageBox(const std::string&, const std::string& text) override { ADD_FAILURE() << text; }
    void Launch(const std::string& program) override { credits_ += program == "Staff.exe"; }
    std::unique_ptr<platform::SoundDevice> CreateSoundDevice() override {
        return devices_.CreateSoundDevice();
    }
    std::unique_ptr<platform::MusicDevice> CreateMusicDevice() override {
        return devices_.CreateMusicDevice();
    }
    std::unique_ptr<platform::Joystick> OpenJoystick() override { return nullptr; }

  private:
    struct Due {
        int64_t At;
        InputEvent Event;
    };

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    void Tap(int code, int holdMs = 40) {
        queue_.push_back({NowMs(), {InputEvent::Kind::KeyDown, code}});
        queue_.push_back({NowMs() + holdMs, {InputEvent::Kind::KeyUp, code}});
    }
    void Then(int ms) { nextPlanAt_ = NowMs() + ms; }

    void Plan() {
        // Screens and fights are followed at every call, whatever the pace of the input.
        platform::Screen* top = platform::Application::Get().Top();
        if (top != lastTop_) {
            lastTop_ = top;
            step_ = 0;
        }
        Form1& form = Form1::Get();
        if (inFight_ && !form.IsOpen()) {
            inFight_ = false;
            peaks_.push_back(peak_);
        }
        if (!queue_.empty() || NowMs() < nextPlanAt_) return;
        const std::string name = top ? top->Name() : "";
        if (name == "Form1" && form.State().FightRunning) return PlanFight(form);
        PlanScreen(name);
        ++step_;
    }

    void PlanScreen(const std::string& name) {
        GameSettings& settings = Module1::Settings();
        Then(150);
        if (name == "Menu1") {
            const int16_t wanted =
                twoPlayers_ && settings.Player2Device != PlayerDevice::Keyboard ? 0 : 3;  // Mode or Play
            Menu1Screen& menu = Menu1Screen::Get();
            if (menu.MenuIndex != wanted) return Tap(Chance(50) ? vk::Up : vk::Down);
            Tap(vk::Enter);
            return Then(400);
        }
        if (name == "Mode1") return Tap(step_ == 0 ? vk::Right : vk::Enter);
        if (name == "Start1") {
            if (step_ == 0) {
                atStart1_.push_back({fightsDone_, HeapInUse()});
                if (fightsDone_ >= fights_) throw platform::ProgramEnd{0};
            }
            static constexpr int Moves[] = {vk::A,    vk::D,     vk::W,  vk::S,
                                            vk::Left, vk::Right, vk::Up, vk::Down};
            if (step_ < 4 && Chance(60)) return Tap(Moves[Uniform(0, 7)]);
            Tap(vk::Enter);
            return Then(400);
        }
        if (name == "Continue1") {
            // After the first and the last fight the run goes back to the selection, to be measured.
            const bool decline = fightsDone_ == 1 || fightsDone_ >= fights_ || Chance(50);
            if (decline && step_ == 0) return Tap(vk::Right);
            Tap(vk::Enter);
            return Then(400);
        }
        if (name == "GameOver1") return Tap(vk::A);
        // The interlude opens the fight by its own timer.
    }

    void PlanFight(Form1& form) {
        if (!inFight_) {
            inFight_ = true;
            ++fightsDone_;
            peak_ = HeapInUse();
            fightEndsAt_ = NowMs() + Uniform(300, 1500);
            const bool measured = fightsDone_ == 1 || fightsDone_ >= fights_;
            knockOut_ = !measured && Chance(twoPlayers_ ? 25 : 60);
            ended_ = false;
        }
        Then(Uniform(20, 200));
        if (NowMs() >= fightEndsAt_) {
            if (form.State().Paused) return Tap(vk::P);  // neither Esc nor a blow counts in the pause
            if (!knockOut_) return Tap(vk::Escape);
            if (!ended_) {
                // One player is one blow from the end; in one-player mode it is always the computer.
                ended_ = true;
                if (!twoPlayers_ || Chance(50))
                    FightScreenProbe::State(form).Player2Damage = 263;
                else
                    FightScreenProbe::State(form).Player1Damage = 262;
            }
        }
        static constexpr int Player1Keys[] = {vk::A, vk::D, vk::W, vk::S, vk::Comma, vk::Period};
        static constexpr int Player2Keys[] = {vk::Left, vk::Right,   vk::Up,
                                              vk::Down, vk::Numpad0, vk::Decimal};
        if (!ended_ && Chance(3)) {
            Tap(vk::P);
            return Then(300);  // the pause holds the fight until the second P
        }
        const bool second = twoPlayers_ && Chance(50);
        Tap(second ? Player2Keys[Uniform(0, 5)] : Player1Keys[Uniform(0, 5)], Uniform(30, 400));
    }

    platform::HeadlessBackend devices_{{}, platform::Script{}};
    bool twoPlayers_;
    int fights_;
    std::mt19937 random_;
    int64_t clock_ = 0;  // ms times 60, one frame per flip
    int64_t nextPlanAt_ = 0;
    std::deque<Due> queue_;
    platform::Screen* lastTop_ = nullptr;
    int step_ = 0;
    int fightsDone_ = 0, credits_ = 0;
    bool inFight_ = false, knockOut_ = false, ended_ = false;
    int64_t fightEndsAt_ = 0;
    size_t peak_ = 0;
    std::vector<Measure> atStart1_;
    std::vector<size_t> peaks_;
};

void PlayHundredFights(bool twoPlayers) {
    const std::string folderBefore = ProgramFolder();
    SetProgramFolder(TALVARA_PROGRAM_DIR);
    Module1::Settings() = GameSettings{};
    MakeEveryScreenAndPicture();
    constexpr int Fights = 100;
    RandomPlayer player(twoPlayers, Fights);
    {
        platform::Application app(player);
        Menu1Screen::Get().StartsTitleProgram = false;
        try {
            app.Open(Menu1Screen::Get());
            app.Run();
        } catch (const platform::ProgramEnd&) {
        }
        // Closing the fight screen then opens nothing.
        Module1::Settings().Player2Device = PlayerDevice::Keyboard;
        Module1::Settings().ArcadeStage = 0;
        while (app.Top()) app.Close(*app.Top());
    }
    SetProgramFolder(folderBefore);

    ASSERT_EQ(player.FightsDone(), Fights);
    const std::vector<Measure>& measures = player.AtSelection();
    ASSERT_EQ(measures.front().FightsDone, 0);
    const auto afterFirst =
        std::find_if(measures.begin(), measures.end(), [](const Measure& m) { return m.FightsDone == 1; });
    ASSERT_NE(afterFirst, measures.end());
    ASSERT_EQ(measures.back().FightsDone, Fights);
    EXPECT_LE(measures.back().Bytes, afterFirst->Bytes + HeapCountSlack)
        << "heap in use after the last fight against after the first";

    // A fight's pictures alone take megabytes; what the first fight leaves behind is the odd
    // first-use cache of the program.
    const size_t before = measures.front().Bytes;
    EXPECT_LT(afterFirst->Bytes, before + HeapCountSlack + 16 * 1024)
        << "the first fight's pictures are still held";
    size_t least = SIZE_MAX, most = 0;
    for (size_t peak : player.Peaks()) {
        least = std::min(least, peak - before);
        most = std::max(most, peak - before);
    }
    std::cout << (twoPlayers ? "two players" : "one player") << ": " << Fights << " fights, "
              << player.CreditsLaunched() << " times the credits; heap " << before / 1024
              << " KiB between fights, a fight's peak " << least / 1024 << " to " << most / 1024
              << " KiB above it\n";
}

TEST(LongRun, OnePlayerRunOfAHundredFights) {
    PlayHundredFights(false);
}
TEST(LongRun, TwoPlayerSeriesOfAHundredFights) {
    PlayHundredFights(true);
}

}  // namespace
}  // namespace talvara
