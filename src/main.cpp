/*
 * Program entry. main expands a --replay into its recorded options, parses the command line and
 * hands over to Run. Run loads the player's settings, builds the headless or SDL backend, and sets
 * up tracing, faults, fight choices, online delay and recording. Play then opens the first screens
 * and runs the application loop. Run catches whatever ends the game, tells any online peer, closes
 * the journal and trace, and returns 0, 1 for an error, 2 for a usage error, or the code a
 * ProgramEnd carries.
 */
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "command_line.h"
#include "frontend/fight_requests.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "frontend/online1.h"
#include "frontend/own_settings.h"
#include "net/online_session.h"
#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/forms.h"
#include "platform/journal.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/trace.h"
#include "settings/settings_file.h"

using namespace talvara;

namespace {

int Play(const CommandLine& cl, platform::Backend& backend) {
    platform::Application app(backend);
    platform::SetScreenTraceDecorator(
        [](platform::JsonLine& line) { line.Raw("settings", Module1::SettingsJson()); });
    Menu1Screen& menu = Menu1Screen::Get();
    // The title program starts only when neither a fight nor an online session was asked for.
    menu.StartsTitleProgram = cl.FightPlayer1.empty() && !cl.Online();
    app.Open(menu);
    if (cl.Online()) {
        // The network player is set before the online screen opens on top of the menu.
        Module1::Settings().Player2Device = PlayerDevice::Network;
        Online1Screen& online = Online1Screen::Get();
        app.Open(online);
        if (!cl.FightPlayer1.empty()) online.AutoFight = {cl.FightPlayer1, cl.FightPlayer2};
        // Picks one start: an offer file first, then a watch address, then hosting, and joining
        // when none of these is given.
        const bool started = !cl.OfferFile.empty()     ? online.StartOffered(cl.Host, cl.OfferFile, cl.AnswerFile)
                             : !cl.WatchAddress.empty() ? online.StartWatch(cl.WatchAddress, cl.Port)
                             : cl.Host                  ? online.StartHost(cl.Port)
                                                        : online.StartJoin(cl.JoinAddress, cl.Port);
        if (!started) {
            // The screen has said why on stderr; a session asked for on the command line ends here.
            platform::Trace& trace = platform::Trace::Get();
            if (trace.Enabled())
                trace.Write(trace.Event("error").Str("message", "the online session could not start"));
            return 1;
        }
    } else if (!cl.FightPlayer1.empty()) {
        GameSettings& settings = Module1::Settings();
        settings.Player1Fighter = cl.FightPlayer1;
        settings.Player2Fighter = cl.FightPlayer2;
        settings.Player1Device = PlayerDevice::Keyboard;
        settings.Player2Device =
            cl.TwoPlayer || cl.Training ? PlayerDevice::Keyboard : PlayerDevice::Computer;
        settings.LevelBonus = 0;
        OpenFight();
    }
    app.Run();
    return 0;
}

int Run(const CommandLine& cl) {
    settings::SettingsFile own;
    // Load reports its problems on stderr and carries on; the file then supplies the display and
    // online settings used below.
    own.Load(settings::SettingsFile::DefaultFolder(), std::cerr);
    HandOwnSettings(own);
    std::unique_ptr<platform::Backend> backend;
    platform::Script script;
    if (!cl.ScriptFile.empty()) script = platform::Script::FromFile(cl.ScriptFile);
    if (cl.Headless)
        backend = std::make_unique<platform::HeadlessBackend>(cl.HeadlessOptions, std::move(script));
    else
        backend = platform::CreateSdlBackend({.Windowed = cl.Windowed,
                                              .LatencyReport = cl.LatencyReport,
                                              .Display = own.Settings.Display,
                                              .PadMappingsFolder = own.Folder()},
                                             std::move(script));
    // The lambda holds a reference to own, which is declared before backend and so is destroyed
    // after it.
    backend->OnDisplaySwitched(
        [&own](const platform::DisplaySettings& shown) { own.KeepDisplaySwitch(shown, std::cerr); });

    platform::Trace& trace = platform::Trace::Get();
    // Trace timestamps come from the backend's NowMs.
    if (!cl.TraceFile.empty()) trace.Open(cl.TraceFile, [b = backend.get()] { return b->NowMs(); });
    if (cl.TraceBlits) trace.EnableBlits();
    for (const std::string& fault : cl.Faults) platform::Faults::Get().Add(fault);
    RunFightChoices() = {.Training = cl.Training, .SyncTestDepth = cl.SyncTestDepth, .Seed = cl.Seed};
    net::OnlineSession& online = net::OnlineSession::Get();
    // A command-line delay of zero falls back to the saved setting.
    online.ManualDelay = cl.InputDelay ? cl.InputDelay : own.Settings.Online.InputDelay;
    online.DesyncAt = cl.DesyncAt;
    platform::Journal& journal = platform::Journal::Get();
    if (!cl.RecordFile.empty()) journal.StartRecording(cl.RecordFile, cl.ReplayOptions());

    int code = 0;
    try {
        code = Play(cl, *backend);
    } catch (const platform::ProgramEnd& end) {
        code = end.Code;
    } catch (const platform::UsageError& error) {
        // A replay whose record the game no longer follows: the record is at fault, not the game.
        if (trace.Enabled()) trace.Write(trace.Event("error").Str("message", error.what()));
        std::cerr << "talvara: " << error.what() << std::endl;
        code = 2;
    } catch (const std::exception& error) {
        // An error report, or anything else that went wrong (memory, the file system): the player
        // is told, and the program ends cleanly.
        if (trace.Enabled()) trace.Write(trace.Event("error").Str("message", error.what()));
        std::cerr << "talvara: " << error.what() << std::endl;
        // Only this branch shows a message box; a usage error is reported on stderr alone.
        backend->MessageBox("Talvara", error.what());
        code = 1;
    }
    // Whatever ended the program, the other player is told (once: a fight's end has told them already).
    online.End("the game ended");
    // The cast relies on cl.Headless having chosen HeadlessBackend above.
    if (cl.Headless) static_cast<platform::HeadlessBackend&>(*backend).FinishShots();
    // The replay ends one pump later, once the pass that was running when the program ended is done.
    if (journal.InFight())
        journal.EndFight();
    else
        journal.CountPump();
    // The exit code is recorded last, and the journal is closed before the trace writes its exit
    // event.
    journal.Record("end", std::to_string(code));
    journal.Close();
    if (trace.Enabled()) trace.Write(trace.Event("exit").Int("code", code));
    trace.Close();
    return code;
}

// A replay starts the way its record was made: the record's options come before the given ones.
// A headless record's --joystick means nothing to the real backend, which replays without it.
std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto given = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    // i + 1 < size requires a file name after --replay; a trailing --replay is left for the
    // parser.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--replay") continue;
        if (given("--record")) throw platform::UsageError("--record and --replay do not go together");
        std::istringstream options(platform::Journal::Get().StartReplay(args[i + 1]));
        std::vector<std::string> recorded;
        for (std::string word; options >> word;)
            if (word != "--joystick" || given("--headless")) recorded.push_back(word);
        args.insert(args.begin(), recorded.begin(), recorded.end());
        // Only the first --replay is expanded.
        break;
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Arguments throws UsageError for --record with --replay, which is caught below and
        // answered with the usage hint.
        const CommandLine cl = ParseCommandLine(Arguments(argc, argv));
        if (cl.Help) std::cout << HelpText();
        if (cl.Version) std::cout << "talvara " << Version << "\n";
        // Help and version can both print before returning 0 without running the game.
        if (cl.Help || cl.Version) return 0;
        return Run(cl);
    } catch (const platform::UsageError& error) {
        std::cerr << "talvara: " << error.what() << "\n" << UsageHint << "\n";
        return 2;
    } catch (const platform::ErrorReport& error) {
        std::cerr << "talvara: " << error.what() << std::endl;
        return 1;
    }
}
