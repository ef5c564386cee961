#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "frontend/module1.h"
#include "platform/script.h"
#include "settings/user_settings.h"

namespace talvara {

const char* const Usage =
    "usage: talvara [--windowed] [--fight P1 P2 [--two-player | --training]] [--seed N] [--record FILE | --replay FILE]\n"
    "               [--script FILE] [--trace FILE] [--trace-blits] [--fault NAME]...\n"
    "       talvara --headless [--script FILE] [--trace FILE] [--trace-blits] [--shot MS:FILE]...\n"
    "               [--fps N] [--until MS] [--joystick] [--pads N] [--fault NAME]... [--fight P1 P2 [--two-player | --training]]\n"
    "               [--synctest N] [--record FILE | --replay FILE] [--realtime]\n"
    "       talvara [--headless --realtime] (--host [PORT] [--fight P1 P2] | --join ADDRESS[:PORT]) [--input-delay N]\n"
    "       talvara --help | -h | --version\n";
const char* const Version = TALVARA_VERSION;

namespace {
int64_t Number(const std::string& flag, const std::string& text, int64_t min) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw platform::UsageError(flag + ": not a valid number: " + text);
    return value;
}

constexpr const char* FaultNames[] = {"display-mode", "sound-device", "display", "title", "staff", "other-version"};

std::string FaultName(const std::string& name) {
    if (std::find(std::begin(FaultNames), std::end(FaultNames), name) != std::end(FaultNames)) return name;
    std::string known;
    for (const char* fault : FaultNames) known += std::string(known.empty() ? "" : " ") + fault;
    throw platform::UsageError("--fault: unknown fault \"" + name + "\" (" + known + " desync@PASS)");
}

bool IsHeadlessOnly(const std::string& arg) {
    return arg == "--shot" || arg == "--fps" || arg == "--until" || arg == "--joystick" || arg == "--realtime";
}

uint16_t PortNumber(const std::string& flag, const std::string& text) {
    const int64_t port = Number(flag, text, 1);
    if (port > 65535) throw platform::UsageError(flag + ": no such port: " + text);
    return static_cast<uint16_t>(port);
}

std::string FighterCode(const std::string& typed) {
    std::string code = typed;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (Module1::SlotOfCode(code) < 0)
        throw platform::UsageError("--fight: unknown fighter code \"" + typed + "\" (n p s u m r g i t)");
    return code;
}
}  // namespace

std::string CommandLine::ReplayOptions() const {
    std::string options;
    if (!FightPlayer1.empty()) options += " --fight " + FightPlayer1 + " " + FightPlayer2;
    if (TwoPlayer) options += " --two-player";
    if (Training) options += " --training";
    if (Seed) options += " --seed " + std::to_string(*Seed);
    if (Headless && HeadlessOptions.Joystick) options += " --joystick";
    if (Headless && HeadlessOptions.Pads) options += " --pads " + std::to_string(HeadlessOptions.Pads);
    return options;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    const size_t count = args.size();
    std::string headlessOnly;  // the first option that only the headless driver takes
    for (size_t i = 0; i < count; ++i) {
        const std::string arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= count) throw platform::UsageError(arg + " needs a value");
            return args[++i];
        };
        if (headlessOnly.empty() && IsHeadlessOnly(arg)) headlessOnly = arg;
        if (arg == "--help" || arg == "-h") {
            cl.Help = true;
            return cl;
        } else if (arg == "--version") {
            cl.Version = true;
            return cl;
        } else if (arg == "--headless") {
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
        } else if (arg == "--pads") {
            cl.HeadlessOptions.Pads = static_cast<int>(Number(arg, value(), 0));
            if (cl.HeadlessOptions.Pads > 8) throw platform::UsageError("--pads: at most 8");
        } else if (arg == "--fault") {
            const std::string fault = value();
            if (fault.starts_with("desync@"))
                cl.DesyncAt = static_cast<int32_t>(Number(arg, fault.substr(7), 0));
            else
                cl.Faults.push_back(FaultName(fault));
        } else if (arg == "--realtime") {
            cl.HeadlessOptions.Realtime = true;
        } else if (arg == "--host") {
            cl.Host = true;
            if (i + 1 < count && !args[i + 1].starts_with("-")) cl.Port = PortNumber(arg, value());
        } else if (arg == "--join") {
            const std::string address = value();
            const auto colon = address.rfind(':');
            cl.JoinAddress = address.substr(0, colon);
            if (colon != std::string::npos) cl.Port = PortNumber(arg, address.substr(colon + 1));
            if (cl.JoinAddress.empty()) throw platform::UsageError("--join needs an address, got " + address);
        } else if (arg == "--input-delay") {
            cl.InputDelay = static_cast<int>(Number(arg, value(), 0));
            if (*cl.InputDelay > settings::MaxInputDelay)
                throw platform::UsageError("--input-delay: at most " + std::to_string(settings::MaxInputDelay) +
                                           " passes");
        } else if (arg == "--seed") {
            cl.Seed = static_cast<uint32_t>(Number(arg, value(), 0));
        } else if (arg == "--fight") {
            if (i + 2 >= count || args[i + 1].starts_with("-") || args[i + 2].starts_with("-"))
                throw platform::UsageError("--fight needs two fighter codes");
            cl.FightPlayer1 = FighterCode(value());
            cl.FightPlayer2 = FighterCode(value());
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
    if (!cl.Headless && !headlessOnly.empty())
        throw platform::UsageError(headlessOnly + " works only with --headless");
    if (cl.Training && cl.FightPlayer1.empty()) throw platform::UsageError("--training needs --fight");
    if (cl.Training && cl.TwoPlayer) throw platform::UsageError("--training and --two-player do not go together");
    if (cl.Training && cl.SyncTestDepth > 0)
        throw platform::UsageError("--synctest checks the fight's own passes; it does not go with --training");
    if (!cl.RecordFile.empty() && !cl.ReplayFile.empty())
        throw platform::UsageError("--record and --replay do not go together");
    if (cl.Host && !cl.JoinAddress.empty()) throw platform::UsageError("--host and --join do not go together");
    if (!cl.JoinAddress.empty() && !cl.FightPlayer1.empty())
        throw platform::UsageError("--fight goes with --host: the host chooses the fighters");
    if (cl.Online() && (cl.TwoPlayer || cl.Training || cl.SyncTestDepth > 0 || !cl.RecordFile.empty() ||
                        !cl.ReplayFile.empty()))
        throw platform::UsageError(
            "an online session goes with none of --two-player, --training, --synctest, --record and --replay");
    if ((cl.InputDelay || cl.DesyncAt) && !cl.Online())
        throw platform::UsageError(std::string(cl.InputDelay ? "--input-delay" : "--fault desync@PASS") +
                                   " needs --host or --join");
    return cl;
}

}  // namespace talvara
