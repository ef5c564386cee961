/*
 * Turns the words after the program's name into a CommandLine and builds the --help text from the
 * same OptionTable. ParseCommandLine moves a Words cursor over the arguments, finds each word's
 * Option and calls its Apply, which takes any values through Words and checks them with Number,
 * PortNumber, FighterCode or FaultName. Each of these throws platform::UsageError at the first bad
 * word. Once every word is applied, the rules between options are checked, so the order of options
 * never matters to them. --help and --version stop the parse as soon as they are applied.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "frontend/module1.h"
#include "platform/script.h"
#include "settings/user_settings.h"

namespace talvara {

const char* const UsageHint = "talvara --help shows the options";
const char* const Version = TALVARA_VERSION;

namespace {

// The words after the program's name, read one at a time by the options that take values.
class Words {
public:
    // Words keeps a reference to args, so the vector must outlive it; ParseCommandLine keeps both
    // on one stack frame.
    explicit Words(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    // Keeps a copy of the option word so that Value's message and CurrentOption name the option
    // being applied. Callers must check Done first.
    const std::string& Option() {
        option_ = args_[next_++];
        return option_;
    }
    // Takes the next word even when it starts with "-", so "--record --trace" records to a file
    // named "--trace"; only OptionalValue callers refuse such words.
    std::string Value() {
        if (Done()) throw platform::UsageError(option_ + " needs a value");
        return args_[next_++];
    }
    // The next word, when it is no option of its own; a negative number counts as a value.
    const std::string* OptionalValue() const {
        if (Done()) return nullptr;
        const std::string& word = args_[next_];
        const bool number =
            word.size() > 1 && word[0] == '-' && std::isdigit(static_cast<unsigned char>(word[1]));
        return word.starts_with("-") && !number ? nullptr : &word;
    }
    const std::string& CurrentOption() const { return option_; }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::string option_;
};

// from_chars must use up the whole text, so "", "12x" and "+3" are refused as not numbers. For
// example, "--fps 0" passes this check but fails the range check as "out of range (1 to 1000)".
int64_t Number(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw platform::UsageError(flag + ": not a number: \"" + text + "\"");
    if (value < min || value > max)
        throw platform::UsageError(flag + ": " + text + " is out of range (" + std::to_string(min) + " to " +
                                   std::to_string(max) + ")");
    return value;
}

// The cap for the desync pass, kept at INT32_MAX so the cast to int32_t in --fault always fits.
constexpr int64_t Unbounded = INT32_MAX;

constexpr const char* FaultNames[] = {"display-mode", "sound-device", "display",
                                      "title",        "staff",        "other-version"};

// Returns a listed name unchanged. Otherwise the message lists every name, space-separated, and
// adds the desync@PASS form that the --fault handler reads before calling here.
std::string FaultName(const std::string& name) {
    if (std::find(std::begin(FaultNames), std::end(FaultNames), name) != std::end(FaultNames)) return name;
    std::string known;
    for (const char* fault : FaultNames) known += std::string(known.empty() ? "" : " ") + fault;
    throw platform::UsageError("--fault: unknown fault \"" + name + "\" (" + known + " desync@PASS)");
}

// "7601" gives 7601. "0", "70000", "76a" and an empty text all throw, and the empty one is
// reported as "nothing".
uint16_t PortNumber(const std::string& flag, const std::string& text) {
    int64_t port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        throw platform::UsageError(flag + ": the port must be 1 to 65535, got " +
                                   (text.empty() ? std::string("nothing") : "\"" + text + "\""));
    return static_cast<uint16_t>(port);
}

// Lower-cases the code so "N" and "n" name the same fighter, while the message quotes the word as
// it was typed.
std::string FighterCode(const std::string& typed) {
    std::string code = typed;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (Module1::SlotOfCode(code) < 0)
        throw platform::UsageError("--fight: unknown fighter code \"" + typed + "\" (n p s u m r g i t)");
    return code;
}

// Reads the next word as the value of the option being applied, so range messages carry that
// option's name.
int Bounded(Words& words, int64_t min, int64_t max) {
    return static_cast<int>(Number(words.CurrentOption(), words.Value(), min, max));
}

// ADDRESS[:PORT]: the address, with the port in the command line.
std::string HostAndPort(Words& words, CommandLine& cl, const std::string& option) {
    const std::string address = words.Value();
    const auto colon = address.rfind(':');
    const std::string host = address.substr(0, colon);
    if (host.empty()) throw platform::UsageError(option + " needs an address, got " + address);
    if (colon != std::string::npos) cl.Port = PortNumber(option, address.substr(colon + 1));
    return host;
}

// Each file is checked with OptionalValue before Value takes it, so "--host-offer a --windowed"
// throws rather than naming a file "--windowed".
void OfferFiles(Words& words, CommandLine& cl, const char* option) {
    if (!words.OptionalValue()) throw platform::UsageError(std::string(option) + " needs two files");
    cl.OfferFile = words.Value();
    if (!words.OptionalValue()) throw platform::UsageError(std::string(option) + " needs two files");
    cl.AnswerFile = words.Value();
}

constexpr const char* Playing = "Playing";
constexpr const char* Online = "Online";
constexpr const char* Testing = "Headless and testing";
constexpr const char* Program = "This program";

// HeadlessOnly options are refused unless --headless is also given. Apply reads the option's
// values through Words and sets fields in the CommandLine.
struct Option {
    OptionHelp Help;
    bool HeadlessOnly;
    void (*Apply)(Words&, CommandLine&);
};

// Every option the parser takes, in the order --help lists them.
const Option OptionTable[] = {
    {{Playing, "--windowed", "", "", "a window (window_scale times 640 x 480) instead of the full screen"},
     false,
     [](Words&, CommandLine& cl) { cl.Windowed = true; }},
    {{Playing, "--latency-report", "", "",
      "prints at exit the latency from key to screen and the CPU per frame (not with --headless)"},
     false,
     [](Words&, CommandLine& cl) { cl.LatencyReport = true; }},
    {{Playing, "--fight", "", "P1 P2", "straight into a fight between two fighter codes (n p s u m r g i t)"},
     false,
     [](Words& words, CommandLine& cl) {
         // Checks each code with OptionalValue before taking it, so a missing code, or an option
         // in its place, gives "needs two fighter codes" rather than Value's message or an
         // unknown-fighter error.
         const std::string* first = words.OptionalValue();
         if (!first) throw platform::UsageError("--fight needs two fighter codes");
         cl.FightPlayer1 = FighterCode(words.Value());
         if (!words.OptionalValue()) throw platform::UsageError("--fight needs two fighter codes");
         cl.FightPlayer2 = FighterCode(words.Value());
     }},
    {{Playing, "--two-player", "", "", "with --fight: player 2 plays at the keyboard, not the computer"},
     false,
     [](Words&, CommandLine& cl) { cl.TwoPlayer = true; }},
    {{Playing, "--training", "", "", "with --fight: a training session against a dummy"},
     false,
     [](Words&, CommandLine& cl) { cl.Training = true; }},
    {{Playing, "--seed", "", "N", "seeds the random generator"},
     false,
     [](Words& words, CommandLine& cl) {
         // The full uint32 range is accepted, so the cast keeps every value; a seed of 0 is still
         // a set Seed.
         cl.Seed = static_cast<uint32_t>(Number("--seed", words.Value(), 0, UINT32_MAX));
     }},
    {{Playing, "--record", "", "FILE", "writes the run's record, for --replay"},
     false,
     [](Words& words, CommandLine& cl) { cl.RecordFile = words.Value(); }},
    {{Playing, "--replay", "", "FILE", "plays a record back to the same end"},
     false,
     [](Words& words, CommandLine& cl) { cl.ReplayFile = words.Value(); }},
    {{Online, "--host", "", "[PORT]", "waits for a player to join (UDP port 7600 unless given)"},
     false,
     [](Words& words, CommandLine& cl) {
         // The port is optional: "--host --windowed" keeps 7600. "--host -5" still takes "-5" as
         // the port, because it reads as a number, and PortNumber then refuses it.
         cl.Host = true;
         if (words.OptionalValue()) cl.Port = PortNumber("--host", words.Value());
     }},
    {{Online, "--join", "", "ADDRESS[:PORT]", "calls a host (port 7600 unless given)"},
     false,
     [](Words& words, CommandLine& cl) { cl.JoinAddress = HostAndPort(words, cl, "--join"); }},
    {{Online, "--watch", "", "ADDRESS[:PORT]", "watches the match a host runs, as a spectator (port 7600 unless given)"},
     false,
     [](Words& words, CommandLine& cl) { cl.WatchAddress = HostAndPort(words, cl, "--watch"); }},
    {{Online, "--host-offer", "", "OFFER ANSWER",
      "hosts across routers: writes the connection offer to OFFER, reads the answer from ANSWER"},
     false,
     [](Words& words, CommandLine& cl) {
         // Setting Host means the --join and online checks treat --host-offer as hosting.
         cl.Host = true;
         OfferFiles(words, cl, "--host-offer");
     }},
    {{Online, "--join-offer", "", "OFFER ANSWER",
      "joins across routers: reads the connection offer from OFFER, writes the answer to ANSWER"},
     false,
     [](Words& words, CommandLine& cl) {
         // OfferJoin counts as joining both in Online and in the --host, --watch and --fight
         // checks.
         cl.OfferJoin = true;
         OfferFiles(words, cl, "--join-offer");
     }},
    {{Online, "--input-delay", "", "N", "passes your own controls take effect late, 0 to 8 (default auto)"},
     false,
     [](Words& words, CommandLine& cl) { cl.InputDelay = Bounded(words, 0, settings::MaxInputDelay); }},
    {{Testing, "--headless", "", "", "no window, sound or processes: a virtual clock, a script and a trace"},
     false,
     [](Words&, CommandLine& cl) { cl.Headless = true; }},
    {{Testing, "--script", "", "FILE", "plays the input events of a script file"},
     false,
     [](Words& words, CommandLine& cl) { cl.ScriptFile = words.Value(); }},
    {{Testing, "--trace", "", "FILE", "writes what happens as JSON Lines"},
     false,
     [](Words& words, CommandLine& cl) { cl.TraceFile = words.Value(); }},
    {{Testing, "--trace-blits", "", "", "with --trace: every drawing too"},
     false,
     [](Words&, CommandLine& cl) { cl.TraceBlits = true; }},
    {{Testing, "--fault", "", "NAME", "makes a platform call fail, for tests (the manual names them)"},
     false,
     [](Words& words, CommandLine& cl) {
         // "desync@12" sets DesyncAt to 12, reading after the seven-letter prefix, and "desync@"
         // alone fails as not a number. Other names go to Faults, where repeated --fault options
         // add up in order.
         const std::string fault = words.Value();
         if (fault.starts_with("desync@"))
             cl.DesyncAt = static_cast<int32_t>(Number("--fault", fault.substr(7), 0, Unbounded));
         else
             cl.Faults.push_back(FaultName(fault));
     }},
    {{Testing, "--synctest", "", "N", "computes every pass again from N passes back (1 to 8) and compares"},
     false,
     [](Words& words, CommandLine& cl) { cl.SyncTestDepth = Bounded(words, 1, 8); }},
    {{Testing, "--shot", "", "MS:FILE", "headless: writes the screen at virtual time MS as PNG or BMP"},
     true,
     [](Words& words, CommandLine& cl) {
         // Splits at the first colon, so the file name may itself hold colons. "1500:out.png" adds
         // a shot at 1500, while "15:" and ":x" are refused. Each --shot adds one more entry.
         const std::string shot = words.Value();
         const auto colon = shot.find(':');
         if (colon == std::string::npos || colon + 1 == shot.size())
             throw platform::UsageError("--shot expects MS:FILE, got " + shot);
         cl.HeadlessOptions.Shots.emplace_back(Number("--shot", shot.substr(0, colon), 0, INT64_MAX),
                                               shot.substr(colon + 1));
     }},
    {{Testing, "--fps", "", "N", "headless: the display's refresh, 1 to 1000 (default 60)"},
     true,
     [](Words& words, CommandLine& cl) { cl.HeadlessOptions.Fps = Bounded(words, 1, 1000); }},
    {{Testing, "--until", "", "MS", "headless: ends the program at virtual time MS"},
     true,
     [](Words& words, CommandLine& cl) {
         cl.HeadlessOptions.UntilMs = Number("--until", words.Value(), 0, INT64_MAX);
     }},
    {{Testing, "--joystick", "", "", "headless: a virtual joystick is attached"},
     true,
     [](Words&, CommandLine& cl) { cl.HeadlessOptions.Joystick = true; }},
    {{Testing, "--pads", "", "N", "headless: N virtual pads are plugged in, 0 to 8"},
     false,
     [](Words& words, CommandLine& cl) { cl.HeadlessOptions.Pads = Bounded(words, 0, 8); }},
    {{Testing, "--realtime", "", "", "headless: the clock follows the wall clock"},
     true,
     [](Words&, CommandLine& cl) { cl.HeadlessOptions.Realtime = true; }},
    {{Program, "--help", "-h", "", "prints this help"},
     false,
     [](Words&, CommandLine& cl) { cl.Help = true; }},
    {{Program, "--version", "", "", "prints the version"},
     false,
     [](Words&, CommandLine& cl) { cl.Version = true; }},
};

// An empty Alias means none. Testing its first character keeps an empty word from matching it,
// which would otherwise select the first option without an alias.
const Option* Find(const std::string& word) {
    for (const Option& option : OptionTable)
        if (word == option.Help.Name || (*option.Help.Alias && word == option.Help.Alias)) return &option;
    return nullptr;
}

// A word starting with "-" is called an unknown option. Any other word, such as a bare file name,
// gets the hint that options begin with --.
std::string UnknownOption(const std::string& word) {
    const bool looksLikeOption = word.starts_with("-");
    return looksLikeOption ? "unknown option " + word
                           : "unexpected word \"" + word + "\" (options begin with --)";
}

}  // namespace

// Built on the first call by a function-local static, so the span stays valid for the rest of the
// program.
std::span<const OptionHelp> Options() {
    static const std::vector<OptionHelp> help = [] {
        std::vector<OptionHelp> out;
        for (const Option& option : OptionTable) out.push_back(option.Help);
        return out;
    }();
    return help;
}

// Prints a group heading whenever the group changes, so the table must keep each group's options
// together. Names are padded to 23 columns: "-h, --help" (10 characters) gets 13 spaces, while
// "--host-offer OFFER ANSWER" (25) gets one.
std::string HelpText() {
    std::ostringstream out;
    out << "usage: talvara [OPTION]...\n"
           "A two-dimensional one-on-one fighting game. Without options it opens the main menu.\n";
    // Groups are compared as strings, not pointers. The first option always differs from "", so
    // the first heading is always printed.
    const char* group = "";
    for (const OptionHelp& option : Options()) {
        if (std::string(group) != option.Group) {
            group = option.Group;
            out << "\n" << group << ":\n";
        }
        std::string name = *option.Alias ? std::string(option.Alias) + ", " + option.Name : option.Name;
        if (*option.Argument) name += std::string(" ") + option.Argument;
        out << "  " << name << std::string(name.size() < 23 ? 23 - name.size() : 1, ' ') << option.Text
            << "\n";
    }
    out << "\nThe keys, the files and the environment: man 6 talvara.\n";
    return out.str();
}

// Each part starts with a space, so the result is "" or something like " --fight n p --seed 0". A
// seed of 0 is included, Pads of 0 is left out, and --joystick and --pads appear only for a
// headless run.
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

// Options apply in order, so a repeated scalar option such as --seed keeps its last value.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    Words words(args);
    // Kept for the message after the loop, because --headless may come after the option that needs
    // it.
    std::string headlessOnly;  // the first option that only the headless driver takes
    while (!words.Done()) {
        const std::string& word = words.Option();
        const Option* option = Find(word);
        if (!option) throw platform::UsageError(UnknownOption(word));
        if (headlessOnly.empty() && option->HeadlessOnly) headlessOnly = option->Help.Name;
        option->Apply(words, cl);
        // Returns before reading any later word or making any check, so "--help --bogus" still
        // gives help.
        if (cl.Help || cl.Version) return cl;
    }
    // These checks run only after every word is applied, so "--two-player --fight n p" is accepted
    // just like the reverse order.
    if (cl.TwoPlayer && cl.FightPlayer1.empty()) throw platform::UsageError("--two-player needs --fight");
    if (!cl.Headless && !headlessOnly.empty())
        throw platform::UsageError(headlessOnly + " works only with --headless");
    if (cl.Headless && cl.LatencyReport)
        throw platform::UsageError("--latency-report measures the window, which --headless has not");
    if (cl.Training && cl.FightPlayer1.empty()) throw platform::UsageError("--training needs --fight");
    if (cl.Training && cl.TwoPlayer)
        throw platform::UsageError("--training and --two-player do not go together");
    if (cl.Training && cl.SyncTestDepth > 0)
        throw platform::UsageError(
            "--synctest checks the fight's own passes; it does not go with --training");
    if (!cl.RecordFile.empty() && !cl.ReplayFile.empty())
        throw platform::UsageError("--record and --replay do not go together");
    // Any two of --host or --host-offer, --join and --join-offer together get the same message.
    if ((cl.Host && !cl.JoinAddress.empty()) || (cl.OfferJoin && (cl.Host || !cl.JoinAddress.empty())))
        throw platform::UsageError("--host and --join do not go together");
    if (!cl.WatchAddress.empty() && (cl.Host || !cl.JoinAddress.empty() || cl.OfferJoin))
        throw platform::UsageError("--watch goes with neither --host nor --join: a spectator does not play");
    if (!cl.WatchAddress.empty() && !cl.FightPlayer1.empty())
        throw platform::UsageError("--fight goes with --host: the host chooses the fighters");
    if ((!cl.JoinAddress.empty() || cl.OfferJoin) && !cl.FightPlayer1.empty())
        throw platform::UsageError("--fight goes with --host: the host chooses the fighters");
    // Online includes --watch, so a spectator is refused --record and --replay too.
    if (cl.Online() && (cl.TwoPlayer || cl.Training || cl.SyncTestDepth > 0 || !cl.RecordFile.empty() ||
                        !cl.ReplayFile.empty()))
        throw platform::UsageError(
            "an online session goes with none of --two-player, --training, --synctest, --record and "
            "--replay");
    // Both values are optionals, so "--input-delay 0" and "desync@0" still need an online session.
    // When both are given, the message names --input-delay.
    if ((cl.InputDelay || cl.DesyncAt) && !cl.Online())
        throw platform::UsageError(std::string(cl.InputDelay ? "--input-delay" : "--fault desync@PASS") +
                                   " needs --host or --join");
    return cl;
}

}  // namespace talvara
