// Measures one pass of a running fight and its pieces, side by side in one run:
//   fight_bench [PROGRAM_DIR]   (default: the build's program folder)
// Prints min and median over many repetitions, and the ratios the game aims for.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fight/form1.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "media/fight_assets.h"
#include "media/program_folder.h"
#include "media/sound_effects.h"
#include "platform/bmp_reader.h"
#include "platform/file_bytes.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "platform/trace.h"

using namespace talvara;
using Clock = std::chrono::steady_clock;

namespace {

struct Stats {
    double Min, Median;
};

Stats Measure(int repetitions, const std::function<double()>& once) {
    std::vector<double> samples;
    for (int i = 0; i < repetitions; ++i) samples.push_back(once());
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2]};
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a headless fight of n vs m until `untilMs`; returns wall seconds and the passes run.
std::pair<double, int> RunFight(int64_t untilMs, const std::string& traceFile = {}) {
    platform::HeadlessOptions options;
    options.UntilMs = untilMs;
    platform::HeadlessBackend backend(options, {});
    platform::Application app(backend);
    platform::Trace& trace = platform::Trace::Get();
    if (!traceFile.empty()) {
        trace.Open(traceFile, [&] { return backend.NowMs(); });
        trace.EnableBlits();
    }
    int passes = 0;
    const auto start = Clock::now();
    try {
        Menu1Screen::Get().StartsTitleProgram = false;
        app.Open(Menu1Screen::Get());
        GameSettings& settings = Module1::Settings();
        settings.Player1Fighter = "n";
        settings.Player2Fighter = "m";
        settings.Player2Device = "Keyboard";
        app.Open(Form1::Get());
        app.Run();
    } catch (const platform::ProgramEnd&) {
    }
    const double seconds = Seconds(start);
    passes = static_cast<int>((std::min<int64_t>(untilMs, backend.NowMs()) - 50) * 60 / 1000) + 1;
    while (app.Top()) app.Close(*app.Top());
    trace.Close();
    return {seconds, passes};
}

struct Draw {
    std::string File;
    int Owner;
    platform::Rect Src;
    int X, Y;
};

// The draws of the last pass of a short fight, read back from its blit trace.
std::vector<Draw> DrawsOfOnePass() {
    const std::string file = (std::filesystem::temp_directory_path() / "talvara-bench-blits.jsonl").string();
    RunFight(1000, file);
    std::vector<std::vector<Draw>> passes(1);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"pass\"") != std::string::npos) {
            passes.emplace_back();
            continue;
        }
        if (line.find("\"ev\":\"blit\"") == std::string::npos) continue;
        Draw d;
        char name[128] = {};
        std::sscanf(line.c_str() + line.find("\"file\""),
                    "\"file\":\"%127[^\"]\",\"owner\":%d,\"src\":[%d,%d,%d,%d],\"at\":[%d,%d]", name,
                    &d.Owner, &d.Src.Left, &d.Src.Top, &d.Src.Right, &d.Src.Bottom, &d.X, &d.Y);
        d.File = name;
        passes.back().push_back(d);
    }
    std::filesystem::remove(file);
    passes.pop_back();  // the pass cut short by the end of the run
    return passes.back();
}

std::string PathOf(const std::string& file) {
    if (file.size() > 2 && file[1] == '-') return FighterPicturePath(file.substr(0, 1), file.substr(1));
    return SharedPicturePath(file);
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramFolder(argc > 1 ? argv[1] : TALVARA_PROGRAM_DIR);
    const int reps = 15;

    // 1. One pass of a running fight: the difference of a long and a short run cancels the set-up.
    Stats shortRun = Measure(reps, [] { return RunFight(2000).first; });
    Stats longRun = Measure(reps, [] { return RunFight(12000).first; });
    const int passesShort = RunFight(2000).second, passesLong = RunFight(12000).second;
    const double passMin = (longRun.Min - shortRun.Min) / (passesLong - passesShort);
    const double passMedian = (longRun.Median - shortRun.Median) / (passesLong - passesShort);
    std::printf("1. fight pass (headless, simulation + draws): min %.1f us, median %.1f us, %.0f passes/s\n",
                passMin * 1e6, passMedian * 1e6, 1.0 / passMedian);

    // 2. The same pass's draws with our blitter and with SDL's RLE colour-keyed blitter.
    const std::vector<Draw> draws = DrawsOfOnePass();
    std::map<std::string, std::unique_ptr<platform::Surface>> pictures;
    size_t pixels = 0;
    for (const Draw& d : draws) {
        if (!pictures.count(d.File)) {
            // As the fight loads them: converted, with their transparent spans noted.
            pictures[d.File] = std::make_unique<platform::Surface>(platform::LoadBmpFile(PathOf(d.File)));
            pictures[d.File]->PrepareColourKey();
        }
        pixels += static_cast<size_t>(d.Src.Width()) * d.Src.Height();
    }
    platform::Surface back(640, 480);
    const int inner = 200;
    Stats ours = Measure(reps, [&] {
        const auto start = Clock::now();
        for (int i = 0; i < inner; ++i)
            for (const Draw& d : draws) back.BltFast(d.X, d.Y, *pictures[d.File], d.Src);
        return Seconds(start) / inner;
    });

    SDL_Init(0);
    std::map<std::string, SDL_Surface*> sdlPictures;
    for (auto& [name, surface] : pictures) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(surface->Pixels().data(), surface->Width(), surface->Height(),
                                               16, surface->Width() * 2, SDL_PIXELFORMAT_RGB565);
        SDL_SetColorKey(s, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(s, 1);
        sdlPictures[name] = s;
    }
    SDL_Surface* sdlBack = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    Stats sdl = Measure(reps, [&] {
        const auto start = Clock::now();
        for (int i = 0; i < inner; ++i)
            for (const Draw& d : draws) {
                SDL_Rect src{d.Src.Left, d.Src.Top, d.Src.Width(), d.Src.Height()};
                SDL_Rect dst{d.X, d.Y, 0, 0};
                SDL_BlitSurface(sdlPictures[d.File], &src, sdlBack, &dst);
            }
        return Seconds(start) / inner;
    });
    std::printf(
        "2. the pass's %zu draws (%zu pixels): ours min %.1f us median %.1f us; SDL RLE min %.1f us median "
        "%.1f us;"
        " ours/SDL %.2f\n",
        draws.size(), pixels, ours.Min * 1e6, ours.Median * 1e6, sdl.Min * 1e6, sdl.Median * 1e6,
        ours.Median / sdl.Median);

    // 3. The bandwidth floor: a plain copy of as many pixel bytes.
    std::vector<uint16_t> from(pixels, 1), to(pixels);
    Stats copy = Measure(reps, [&] {
        const auto start = Clock::now();
        for (int i = 0; i < inner; ++i) {
            std::memcpy(to.data(), from.data(), pixels * 2);
            from[i % pixels] = to[(i * 7) % pixels];
        }
        return Seconds(start) / inner;
    });
    std::printf(
        "3. copy floor: min %.1f us median %.1f us; our draws / copy %.2f, our whole pass / copy %.2f\n",
        copy.Min * 1e6, copy.Median * 1e6, ours.Median / copy.Median, passMedian / copy.Median);

    // 4. The fight's 50 loads (read, convert, note the transparent spans) against reading the same
    // bytes (warm file cache).
    std::vector<std::string> files;
    {
        const std::string file =
            (std::filesystem::temp_directory_path() / "talvara-bench-loads.jsonl").string();
        platform::HeadlessOptions options;
        options.UntilMs = 100;
        platform::HeadlessBackend backend(options, {});
        platform::Application app(backend);
        platform::Trace::Get().Open(file, [&] { return backend.NowMs(); });
        try {
            app.Open(Menu1Screen::Get());
            Module1::Settings().Player2Device = "Keyboard";
            app.Open(Form1::Get());
            app.Run();
        } catch (const platform::ProgramEnd&) {
        }
        while (app.Top()) app.Close(*app.Top());
        platform::Trace::Get().Close();
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"ev\":\"load\"") == std::string::npos) continue;
            char name[128] = {};
            std::sscanf(line.c_str() + line.find("\"file\""), "\"file\":\"%127[^\"]\"", name);
            files.push_back(PathOf(name));
        }
        std::filesystem::remove(file);
    }
    Stats loads = Measure(reps, [&] {
        const auto start = Clock::now();
        for (const std::string& f : files) platform::LoadBmpFile(f).PrepareColourKey();
        return Seconds(start);
    });
    Stats reads = Measure(reps, [&] {
        const auto start = Clock::now();
        for (const std::string& f : files) platform::ReadFileBytes(f);
        return Seconds(start);
    });
    std::printf(
        "4. set-up, %zu loads: min %.2f ms median %.2f ms; reading the bytes median %.2f ms; ratio %.2f\n",
        files.size(), loads.Min * 1e3, loads.Median * 1e3, reads.Median * 1e3, loads.Median / reads.Median);

    // 5. One effect end to end: read, parse, buffer, play into a headless slot.
    platform::HeadlessBackend backend({}, {});
    auto device = backend.CreateSoundDevice();
    std::shared_ptr<platform::SoundBuffer> slot;
    std::filesystem::current_path(ProgramFolder());
    Stats effect = Measure(reps * 10, [&] {
        const auto start = Clock::now();
        LoadWaveToDSB("punch.wav", *device, slot);
        slot->Play();
        return Seconds(start);
    });
    std::printf("5. one effect (LoadWaveToDSB + play): min %.1f us median %.1f us\n", effect.Min * 1e6,
                effect.Median * 1e6);
    return 0;
}
