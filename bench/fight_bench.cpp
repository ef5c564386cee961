// Measures the fight's pass and its pieces side by side in one run, in CPU time, so that a busy
// machine does not distort the figures:
//   fight_bench [PROGRAM_DIR]   (default: the build's program folder)
// Prints min and median over many repetitions, and the ratios the game aims for.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/advance.h"
#include "fight/form1.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "media/fight_assets.h"
#include "media/sound_effects.h"
#include "platform/bmp_reader.h"
#include "platform/draw_list.h"
#include "platform/file_bytes.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "platform/program_folder.h"
#include "platform/script.h"

using namespace talvara;

namespace {

struct Stats {
    double Min, Median;
};

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// `once` runs `inner` times per sample; the figure is CPU seconds per run.
Stats Measure(int repetitions, int inner, const std::function<void()>& once) {
    std::vector<double> samples;
    for (int i = 0; i < repetitions; ++i) {
        const double start = CpuSeconds();
        for (int k = 0; k < inner; ++k) once();
        samples.push_back((CpuSeconds() - start) / inner);
    }
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2]};
}

constexpr const char* Player1 = "u";
constexpr const char* Player2 = "t";

// The state of a busy fight against the computer, a few seconds in: the headless game, scripted.
FightState BusyFight() {
    platform::HeadlessOptions options;
    options.UntilMs = 4000;
    platform::HeadlessBackend backend(
        options, platform::Script::FromText("300 down D\n900 down COMMA\n1400 up COMMA\n1500 up D\n2000 tap W\n"
                                            "2600 down PERIOD\n3100 up PERIOD\n",
                                            "bench"));
    platform::Application app(backend);
    try {
        Menu1Screen::Get().StartsTitleProgram = false;
        app.Open(Menu1Screen::Get());
        GameSettings& settings = Module1::Settings();
        settings.Player1Fighter = Player1;
        settings.Player2Fighter = Player2;
        settings.Player2Device = "Computer";
        app.Open(Form1::Get());
        app.Run();
    } catch (const platform::ProgramEnd&) {
    }
    const FightState fight = Form1::Get().Fight;
    while (app.Top()) app.Close(*app.Top());
    return fight;
}

const char* const SheetFiles[SheetCount] = {
    "-pstand.bmp", "-walk.bmp",  "-stand.bmp", "-kstand.bmp", "-sit.bmp",    "-ksit.bmp",  "-jump.bmp",
    "-psit.bmp",   "-kjump.bmp", "-jump.bmp",  "-sp.bmp",     "-sp1.bmp",    "-apunch.bmp", "-punch.bmp",
    "-winner.bmp", "-loss.bmp",  "-block.bmp", "-name.bmp",   "-tloss.bmp"};

// Draws as the fight does, through a draw list into a back buffer, with the fight's pictures;
// keeps the list of the last pass for the comparison with SDL's blitter.
class BenchPresenter : public Presenter {
public:
    struct Draw {
        const platform::Surface* Picture;
        platform::Rect Src;
        int X, Y;
    };
    std::vector<Draw> LastPass;

    BenchPresenter() {
        const StageLayers stage = StageFor(Player2);
        const std::string hudFiles[HudPictureCount] = {
            "time1.bmp", "time1.bmp", "pause.bmp", stage.Ground, stage.Backdrop, "barra.bmp",
            "Power.bmp", "Power.bmp", "cloud.bmp", "cloud.bmp",  "shadow.bmp",   "shadow.bmp"};
        for (int i = 0; i < HudPictureCount; ++i) hud_[i] = Load(SharedPicturePath(hudFiles[i]));
        for (int player = 0; player < 2; ++player)
            for (int i = 0; i < SheetCount; ++i)
                sheets_[player][i] = Load(FighterPicturePath(player == 0 ? Player1 : Player2, SheetFiles[i]));
    }
    void DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) override {
        Add(*sheets_[player - 1][int(sheet)], src, x, y);
    }
    void DrawHud(HudPicture picture, platform::Rect src, int x, int y) override {
        Add(*hud_[int(picture)], src, x, y);
    }
    void PlayEffect(int, const std::string&) override {}
    void Finish() { list_.DrawInto(back_); }

private:
    const platform::Surface* Load(const std::string& path) {
        pictures_.push_back(std::make_unique<platform::Surface>(platform::LoadBmpFile(path)));
        pictures_.back()->PrepareColourKey();
        return pictures_.back().get();
    }
    void Add(const platform::Surface& picture, platform::Rect src, int x, int y) {
        if (list_.Add(x, y, picture, src)) LastPass.push_back({&picture, src, x, y});
    }
    std::vector<std::unique_ptr<platform::Surface>> pictures_;
    std::array<std::array<const platform::Surface*, SheetCount>, 2> sheets_{};
    std::array<const platform::Surface*, HudPictureCount> hud_{};
    platform::DrawList list_{640, 480};
    platform::Surface back_{640, 480};
};

PassInput InputOf(int pass) {
    PassInput input;
    input.Player1.Right = pass % 40 < 20;
    input.Player1.Punch = pass % 13 == 0;
    input.Player1.Kick = pass % 17 == 0;
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramFolder(argc > 1 ? argv[1] : TALVARA_PROGRAM_DIR);
    const int reps = 15;
    const FightState busy = BusyFight();
    if (!busy.FightActive) {
        std::fprintf(stderr, "fight_bench: the fight was over before it could be measured\n");
        return 1;
    }
    SilentPresenter silent;
    BenchPresenter drawing;
    FightState state = busy;

    // 1. One pass of simulation, nothing drawn: 120 passes from the same state each time.
    Stats simulation = Measure(reps, 1, [&] {
        state = busy;
        for (int pass = 0; pass < 120; ++pass) Advance(state, InputOf(pass), silent);
    });
    std::printf("1. one pass of simulation, silent presenter: min %.2f us, median %.2f us (target <= 5 us)\n",
                simulation.Min / 120 * 1e6, simulation.Median / 120 * 1e6);

    // 2. A rollback: restore a saved state, compute 8 passes again silently, draw the 9th.
    Stats rollback = Measure(reps, 20, [&] {
        state = busy;
        for (int pass = 0; pass < 8; ++pass) Advance(state, InputOf(pass), silent);
        drawing.LastPass.clear();
        Advance(state, InputOf(8), drawing);
        drawing.Finish();
    });
    std::printf("2. a rollback (restore, 8 silent passes, 1 drawn): min %.1f us, median %.1f us (target <= 1000 us)\n",
                rollback.Min * 1e6, rollback.Median * 1e6);

    // 3. A whole drawn pass against SDL's RLE colour-keyed blitter drawing the same list.
    Stats drawnPass = Measure(reps, 50, [&] {
        state = busy;
        drawing.LastPass.clear();
        Advance(state, InputOf(0), drawing);
        drawing.Finish();
    });
    const std::vector<BenchPresenter::Draw> list = drawing.LastPass;
    size_t pixels = 0;
    for (const auto& d : list) pixels += static_cast<size_t>(d.Src.Width()) * d.Src.Height();
    SDL_Init(0);
    std::map<const platform::Surface*, SDL_Surface*> sdlPictures;
    for (const auto& d : list) {
        if (sdlPictures.count(d.Picture)) continue;
        auto* pixelsOf = const_cast<uint16_t*>(d.Picture->Pixels().data());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixelsOf, d.Picture->Width(), d.Picture->Height(), 16,
                                                            d.Picture->Width() * 2, SDL_PIXELFORMAT_RGB565);
        SDL_SetColorKey(s, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(s, 1);
        sdlPictures[d.Picture] = s;
    }
    SDL_Surface* sdlBack = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    Stats sdl = Measure(reps, 50, [&] {
        for (const auto& d : list) {
            SDL_Rect src{d.Src.Left, d.Src.Top, d.Src.Width(), d.Src.Height()};
            SDL_Rect dst{d.X, d.Y, 0, 0};
            SDL_BlitSurface(sdlPictures[d.Picture], &src, sdlBack, &dst);
        }
    });
    std::printf(
        "3. a whole drawn pass (%zu draws, %zu pixels): ours min %.1f us median %.1f us; SDL RLE draws alone "
        "min %.1f us median %.1f us; ours/SDL %.2f (target <= 0.7)\n",
        list.size(), pixels, drawnPass.Min * 1e6, drawnPass.Median * 1e6, sdl.Min * 1e6, sdl.Median * 1e6,
        drawnPass.Median / sdl.Median);

    // 4. The fight's 50 loads (read, convert, note the opaque runs) against reading the bytes.
    std::vector<std::string> files;
    const StageLayers stage = StageFor(Player2);
    for (const char* name : {"time1.bmp", "time1.bmp", "pause.bmp", "barra.bmp", "Power.bmp", "Power.bmp",
                             "cloud.bmp", "cloud.bmp", "shadow.bmp", "shadow.bmp"})
        files.push_back(SharedPicturePath(name));
    files.push_back(SharedPicturePath(stage.Ground));
    files.push_back(SharedPicturePath(stage.Backdrop));
    for (const char* code : {Player1, Player2})
        for (const char* suffix : SheetFiles) files.push_back(FighterPicturePath(code, suffix));
    Stats loads = Measure(reps, 1, [&] {
        for (const std::string& f : files) platform::LoadBmpFile(f).PrepareColourKey();
    });
    Stats reads = Measure(reps, 1, [&] {
        for (const std::string& f : files) platform::ReadFileBytes(f);
    });
    std::printf("4. set-up, %zu loads: min %.2f ms median %.2f ms; reading the bytes median %.2f ms; ratio %.2f\n",
                files.size(), loads.Min * 1e3, loads.Median * 1e3, reads.Median * 1e3, loads.Median / reads.Median);

    // 5. One effect end to end: read, parse, buffer, play into a headless slot.
    platform::HeadlessBackend backend({}, {});
    auto device = backend.CreateSoundDevice();
    std::shared_ptr<platform::SoundBuffer> slot;
    std::filesystem::current_path(ProgramFolder());
    Stats effect = Measure(reps, 10, [&] {
        LoadWaveToDSB("punch.wav", *device, slot);
        slot->Play();
    });
    std::printf("5. one effect (LoadWaveToDSB + play): min %.1f us median %.1f us\n", effect.Min * 1e6,
                effect.Median * 1e6);
    return 0;
}
