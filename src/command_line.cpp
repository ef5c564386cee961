#include "command_line.h"

#include <charconv>

#include "frontend/module1.h"
#include "platform/script.h"

namespace talvara {

const char* const Usage =
    "usage: talvara [--windowed] [--fight P1 P2 [--two-player | --training]] [--seed N] [--record FILE | --replay FILE]\n"
    "               [--script FILE] [--trace FILE] [--trace-blits] [--fault NAME]...\n"
    "       talvara --headless [--script FILE] [--trace FILE] [--trace-blits] [--shot MS:FILE]...\n"
    "               [--fps N] [--until MS] [--joystick] [--fault NAME]... [--fight P1 P2 [--two-player | --training]]\n"
    "               [--synctest N] [--record FILE | --replay FILE]\n";

namespace {
int64_t Number(const std::string& flag, const std::string& text, int64_t min) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw platform::UsageError(flag + ": not a valid number: " + text);
    return value;
}
}  // namespace

std::string CommandLine::ReplayOptions() const {
    std::string options;
    if (!FightPlayer1.empty()) options += " --fight " + FightPlayer1 + " " + FightPlayer2;
    if (TwoPlayer) options += " --two-player";
    if (Training) options += " --training";
    if (Seed) options += " --seed " + std::to_string(*Seed);
    if (Headless && HeadlessOptions.Joystick) options += " --joystick";
    return options;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    const size_t count = args.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= count) throw platform::UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--headless") {
            cl.Headless = true;
        } else if (arg == "--windowed") {
            cl.Windowed = true;
        } else if (arg == "--script") {
            cl.ScriptFile = value();
        } else if (arg == "--trace") {
            cl.TraceFile = value();
        } else if (arg == "--trace-blits") {
            cl.TraceBlits = true;
        } else if (arg == "--shot") {
            const std::string shot = value();
            const auto colon = shot.find(':');
            if (colon == std::string::npos || colon + 1 == shot.size())
                throw platform::UsageError("--shot expects MS:FILE, got " + shot);
            cl.HeadlessOptions.Shots.emplace_back(Number("--shot", shot.substr(0, colon), 0),
                                                  shot.substr(colon + 1));
        } else if (arg == "--fps") {
            cl.HeadlessOptions.Fps = static_cast<int>(Number(arg, value(), 1));
            if (cl.HeadlessOptions.Fps > 1000) throw platform::UsageError("--fps: at most 1000");
        } else if (arg == "--until") {
            cl.HeadlessOptions.UntilMs = Number(arg, value(), 0);
        } else if (arg == "--joystick") {
            cl.HeadlessOptions.Joystick = true;
        } else if (arg == "--fault") {
            cl.Faults.push_back(value());
        } else if (arg == "--seed") {
            cl.Seed = static_cast<uint32_t>(Number(arg, value(), 0));
        } else if (arg == "--fight") {
            cl.FightPlayer1 = value();
            cl.FightPlayer2 = value();
            for (const std::string& code : {cl.FightPlayer1, cl.FightPlayer2})
                if (Module1::SlotOfCode(code) < 0)
                    throw platform::UsageError("--fight: unknown fighter code \"" + code +
                                               "\" (n p s u m r g i t)");
        } else if (arg == "--record") {
            cl.RecordFile = value();
        } else if (arg == "--replay") {
            cl.ReplayFile = value();
        } else if (arg == "--synctest") {
            cl.SyncTestDepth = static_cast<int>(Number(arg, value(), 1));
            if (cl.SyncTestDepth > 8) throw platform::UsageError("--synctest: at most 8 passes back");
        } else if (arg == "--two-player") {
            cl.TwoPlayer = true;
        } else if (arg == "--training") {
            cl.Training = true;
        } else {
            throw platform::UsageError("unknown option " + arg);
        }
    }
    if (cl.TwoPlayer && cl.FightPlayer1.empty()) throw platform::UsageError("--two-player needs --fight");
    if (cl.Training && cl.FightPlayer1.empty()) throw platform::UsageError("--training needs --fight");
    if (cl.Training && cl.TwoPlayer) throw platform::UsageError("--training and --two-player do not go together");
    if (cl.Training && cl.SyncTestDepth > 0)
        throw platform::UsageError("--synctest checks the fight's own passes; it does not go with --training");
    if (!cl.RecordFile.empty() && !cl.ReplayFile.empty())
        throw platform::UsageError("--record and --replay do not go together");
    return cl;
}

}  // namespace talvara
