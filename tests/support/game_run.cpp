/*
 * Runs the game binary as a shell command inside a fresh temporary directory, then reads back its
 * exit status, stderr and JSON-lines trace. RunGame writes any work files, builds one quoted
 * command line and waits on std::system before parsing the trace. TempDir removes the directory,
 * and everything the run left there, when RunGame returns.
 */
#include "support/game_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talvara::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvara-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer must be passed.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload stops a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::vector<Json> GameRun::Events(const std::string& ev) const {
    std::vector<Json> out;
    for (const Json& record : Trace)
        if (record.Str("ev") == ev) out.push_back(record);
    return out;
}

const Json& GameRun::Pass(int n) const {
    for (const Json& record : Trace)
        if (record.Str("ev") == "pass" && record.Int("n") == n) return record;
    throw std::runtime_error("no pass " + std::to_string(n));
}

namespace {
std::string Quote(const std::string& arg) {
    std::string out = "'";
    // Each quote closes the quoted run, adds an escaped quote and reopens the run, so it's becomes
    // 'it'\''s' for the shell.
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const std::string& script) {
    return RunGame(args, script, RunSetup{});
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& script, const RunSetup& setup) {
    TempDir dir;
    for (const auto& [name, content] : setup.WorkFiles)
        std::ofstream(dir.File(name), std::ios::binary) << content;
    std::string command = "cd " + Quote(dir.Path()) + " &&";
    for (const std::string& variable : setup.Environment) {
        const size_t equals = variable.find('=');
        // Only the value is quoted; a NAME=VALUE word before the command sets the variable for
        // that command alone.
        command += " " + variable.substr(0, equals) + "=" + Quote(variable.substr(equals + 1));
    }
    // Launcher words come first, so the game's path and arguments become the launcher's own
    // arguments.
    for (const std::string& word : setup.Launcher) command += " " + Quote(word);
    command += " " + Quote(setup.Exe) + (setup.Headless ? " --headless" : "") + (setup.Trace ? " --trace trace.jsonl" : "");
    if (!script.empty()) {
        std::ofstream(dir.File("script.txt")) << script;
        command += " --script script.txt";
    }
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " 2>stderr.txt";
    const int status = std::system(command.c_str());
    GameRun run;
    // Set to -1 when the shell did not exit normally, for example when a signal killed it.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir.File("stderr.txt"));
    std::stringstream text;
    text << err.rdbuf();
    run.Stderr = text.str();
    std::ifstream trace(dir.File("trace.jsonl"));
    // A missing trace file leaves Trace empty. Blank lines are skipped, and any other bad line
    // throws from Json::Parse.
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) run.Trace.push_back(Json::Parse(line));
    return run;
}

}  // namespace talvara::testing
