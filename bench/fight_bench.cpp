// Measures the fight's pass and its pieces side by side in one run, in CPU time, so that a busy
// machine does not distort the figures:
//   fight_bench [PROGRAM_DIR]   (default: the build's program folder)
// Prints min and median over many repetitions, and the ratios the game aims for. The whole pass
// runs the built game itself (TALVARA_EXE); with a DISPLAY, the SDL backend is measured too.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <tuple>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/advance.h"
#include "fight/form1.h"
#include "frontend/fight_requests.h"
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
        settings.Player2Device = PlayerDevice::Computer;
        OpenFight();
        app.Run();
    } catch (const platform::ProgramEnd&) {
    }
    const FightState fight = Form1::Get().State();
    while (app.Top()) app.Close(*app.Top());
    return fight;
}

const char* const SheetFiles[SheetCount] = {
    "-pstand.bmp", "-walk.bmp",  "-stand.bmp", "-kstand.bmp", "-sit.bmp",    "-ksit.bmp",  "-jump.bmp",
    "-psit.bmp",   "-kjump.bmp", "-jump.bmp",  "-sp.bmp",     "-sp1.bmp",    "-apunch.bmp", "-punch.bmp",
    "-winner.bmp", "-loss.bmp",  "-block.bmp", "-name.bmp",   "-tloss.bmp"};

// Draws as the fight does, through a draw list into a back buffer, with the fight's pictures.
class BenchPresenter : public Presenter {
public:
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
        list_.Add(x, y, picture, src);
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


// One fight of the headless game, by its command line and script; its passes after SkipMs are
// the ones measured (the shorter run to SkipMs takes the start-up out).
struct Scenario {
    const char* Name;
    std::vector<std::string> Args;
    std::string Script;
    int64_t UntilMs;
};
constexpr int64_t SkipMs = 1000;

std::vector<Scenario> Scenarios() {
    // Player 1 backs off to the edge with player 2 following (the stage scrolls), then they come
    // back; both jump, punch and kick.
    std::string busy;
    for (int64_t at = 100; at < 30000; at += 6000) {
        auto line = [&](int64_t offset, const char* action) { busy += std::to_string(at + offset) + " " + action + "\n"; };
        line(0, "down A"); line(0, "down LEFT"); line(1500, "up A"); line(1500, "up LEFT");
        line(1600, "down D"); line(1600, "down RIGHT"); line(2500, "down W"); line(2500, "down PERIOD");
        line(2700, "up W"); line(2800, "up PERIOD"); line(3000, "down UP"); line(3000, "down DECIMAL");
        line(3200, "up UP"); line(3300, "up DECIMAL"); line(3400, "down COMMA"); line(3600, "up COMMA");
        line(3700, "down NUMPAD0"); line(3900, "up NUMPAD0"); line(4000, "up D"); line(4000, "up RIGHT");
        line(4100, "down S"); line(4200, "down PERIOD"); line(4400, "up PERIOD"); line(4500, "up S");
    }
    // The same fighters standing apart, punching and kicking the air: the stage never moves.
    std::string standing;
    for (int64_t at = 100; at < 20000; at += 1000) {
        for (const char* key : {"COMMA", "DECIMAL"}) standing += std::to_string(at) + " tap " + key + "\n";
        for (const char* key : {"PERIOD", "NUMPAD0"}) standing += std::to_string(at + 500) + " tap " + key + "\n";
    }
    const std::vector<std::string> twoPlayers{"--headless", "--fight", Player1, Player2, "--two-player", "--seed", "7"};
    return {{"busy two-player fight", twoPlayers, busy, 31000}, {"fighters standing", twoPlayers, standing, 21000}};
}

// Runs the game to its end; the CPU seconds (user and system) it took, or -1 when it failed.
double GameCpuSeconds(std::vector<std::string> args) {
    std::string exe = TALVARA_EXE;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One pass's blits as the trace gives them, and whether the stage moved in it.
struct TracedPass {
    int64_t TimeMs;
    bool StageMoved;
    std::vector<std::tuple<std::string, platform::Rect, int, int>> Blits;
};

std::vector<TracedPass> ReadTrace(const std::string& path) {
    std::vector<TracedPass> passes;
    TracedPass next{};
    int lastScroll = -1, lastBackdrop = -1;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        char file[256];
        long long t = 0;
        platform::Rect src;
        int owner = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "{\"t\":%lld,\"ev\":\"blit\",\"file\":\"%255[^\"]\",\"owner\":%d,\"src\":[%d,%d,%d,%d],\"at\":[%d,%d]",
                        &t, file, &owner, &src.Left, &src.Top, &src.Right, &src.Bottom, &x, &y) == 9) {
            next.Blits.emplace_back(file, src, x, y);
        } else if (line.find(",\"ev\":\"pass\",") != std::string::npos &&
                   std::sscanf(line.c_str(), "{\"t\":%lld,", &t) == 1) {
            auto field = [&](const char* name) {
                const size_t at = line.find(std::string("\"") + name + "\":");
                return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + std::strlen(name) + 3);
            };
            const int scroll = field("StageScroll"), backdrop = field("BackdropScroll");
            next.TimeMs = t;
            next.StageMoved = lastScroll >= 0 && (scroll != lastScroll || backdrop != lastBackdrop);
            lastScroll = scroll;
            lastBackdrop = backdrop;
            passes.push_back(std::move(next));
            next = {};
        }
    }
    return passes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The game's whole pass (simulation, draw list, present to the headless backend; no trace, so no
// checksum either) from the CPU of a long run less a short one, over the passes between them,
// against SDL_BlitSurface with colour key 0 and RLE drawing every one of those passes' blits.
// Five rounds, each measuring both, one after the other.
void CompareWholePasses(const Scenario& scenario, const std::filesystem::path& work) {
    const std::string script = (work / "script.txt").string(), trace = (work / "trace.jsonl").string();
    std::ofstream(script) << scenario.Script;
    auto args = [&](int64_t until) {
        std::vector<std::string> a = scenario.Args;
        a.insert(a.end(), {"--script", script, "--until", std::to_string(until)});
        return a;
    };
    std::vector<std::string> traced = args(scenario.UntilMs);
    traced.insert(traced.end(), {"--trace", trace, "--trace-blits"});
    if (GameCpuSeconds(traced) < 0) {
        std::printf("3. %s: the game did not run (%s)\n", scenario.Name, TALVARA_EXE);
        return;
    }
    const std::vector<TracedPass> passes = ReadTrace(trace);
    std::map<std::string, SDL_Surface*> sdlPictures;
    std::vector<std::unique_ptr<platform::Surface>> pictures;
    std::vector<std::vector<std::tuple<SDL_Surface*, SDL_Rect, SDL_Rect>>> measured;
    int moving = 0;
    for (const TracedPass& pass : passes) {
        if (pass.TimeMs <= SkipMs) continue;
        moving += pass.StageMoved;
        auto& blits = measured.emplace_back();
        for (const auto& [file, src, x, y] : pass.Blits) {
            SDL_Surface*& picture = sdlPictures[file];
            if (!picture) {
                std::filesystem::path path = ProgramFolder() + "/" + file;
                if (!std::filesystem::exists(path)) path = ProgramFolder() + "/" + file.substr(0, file.find('-')) + "/" + file;
                pictures.push_back(std::make_unique<platform::Surface>(platform::LoadBmpFile(path.string())));
                platform::Surface& p = *pictures.back();
                picture = SDL_CreateRGBSurfaceWithFormatFrom(p.Pixels().data(), p.Width(), p.Height(), 16, p.Width() * 2,
                                                             SDL_PIXELFORMAT_RGB565);
                SDL_SetColorKey(picture, SDL_TRUE, 0);
                SDL_SetSurfaceRLE(picture, 1);
            }
            blits.emplace_back(picture, SDL_Rect{src.Left, src.Top, src.Width(), src.Height()}, SDL_Rect{x, y, 0, 0});
        }
    }
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    std::vector<double> ratios, ours, sdl;
    for (int round = 0; round < 5; ++round) {
        const double whole = GameCpuSeconds(args(scenario.UntilMs)), start = GameCpuSeconds(args(SkipMs));
        const double began = CpuSeconds();
        for (auto& pass : measured)
            for (auto& [picture, src, dst] : pass) {
                SDL_Rect at = dst;
                SDL_BlitSurface(picture, &src, back, &at);
            }
        const double sdlPass = (CpuSeconds() - began) / static_cast<double>(measured.size());
        const double ourPass = (whole - start) / static_cast<double>(measured.size());
        ours.push_back(ourPass);
        sdl.push_back(sdlPass);
        ratios.push_back(ourPass / sdlPass);
    }
    std::printf(
        "3. whole pass, %s (%zu passes, the stage moving in %d): ours median %.1f us, SDL RLE blits median "
        "%.1f us; ours/SDL median %.2f, range %.2f to %.2f over 5 rounds (target <= 0.7 busy, <= 0.5 standing)\n",
        scenario.Name, measured.size(), moving, Median(ours) * 1e6, Median(sdl) * 1e6, Median(ratios),
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    SDL_FreeSurface(back);
    for (auto& [file, picture] : sdlPictures) SDL_FreeSurface(picture);
}

// The SDL backend in a windowed fight on the display there is (under Xvfb here): its own
// --latency-report line of the CPU per frame, split into game and presentation.
void SdlFrameCost(const std::filesystem::path& work) {
    if (!std::getenv("DISPLAY")) {
        std::printf("6. SDL backend per frame: no DISPLAY, not measured\n");
        return;
    }
    const std::string script = (work / "sdl.txt").string(), out = (work / "sdl.out").string();
    std::ofstream(script) << "500 down A\n2500 up A\n2600 down D\n4000 tap PERIOD\n5000 up D\n6000 end\n";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + TALVARA_EXE +
                                " --windowed --latency-report --fight " + Player1 + " " + Player2 + " --script " +
                                script + " >" + out + " 2>/dev/null";
    std::string cost;
    if (std::system(command.c_str()) == 0)
        for (std::ifstream in(out); std::getline(in, cost);)
            if (cost.rfind("frame cost:", 0) == 0) break;
    std::printf("6. SDL backend per frame under this display: %s\n",
                cost.rfind("frame cost:", 0) == 0 ? cost.c_str() : "the game did not run");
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
        Advance(state, InputOf(8), drawing);
        drawing.Finish();
    });
    std::printf("2. a rollback (restore, 8 silent passes, 1 drawn): min %.1f us, median %.1f us (target <= 1000 us)\n",
                rollback.Min * 1e6, rollback.Median * 1e6);

    // 3. The whole pass as the game runs it against SDL's blitter drawing the same blits.
    SDL_Init(0);
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("fight_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    setenv("TALVARA_CONFIG_DIR", work.c_str(), 1);
    for (const Scenario& scenario : Scenarios()) CompareWholePasses(scenario, work);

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

    // 6. The SDL backend's CPU per frame in a fight, where there is a display.
    SdlFrameCost(work);
    std::filesystem::remove_all(work);
    return 0;
}
