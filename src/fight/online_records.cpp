/*
 * Writes what an online fight leaves on disk: a recording that replays as a two-player fight, kept
 * under the XDG data folder, and, on a desync, a field-by-field dump of two states, kept under the
 * XDG state folder. Both folder functions resolve through XdgFolder. Both savers build their whole
 * text in memory and hand it to Write, which creates the folder, picks a fresh time-stamped name
 * and throws platform::ErrorReport naming the path when the file cannot be written.
 */
#include "fight/online_records.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fight_checksum.h"
#include "fight/fight_recording.h"
#include "platform/error_report.h"
#include "platform/journal.h"

namespace talvara::OnlineRecords {
namespace fs = std::filesystem;
namespace {

// An XDG folder: the variable when it holds an absolute path, else the given one under HOME.
std::string XdgFolder(const char* variable, const char* underHome) {
    // A relative or empty value is passed over, so XDG_DATA_HOME=data falls through to HOME.
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::string(xdg) + "/talvara";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + underHome + "/talvara";
    // With no usable HOME either, the folder is relative to the working directory.
    return "talvara";
}

// Local time to the second, date then time joined by a dash, so files written within one second
// share the same stamp.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A new file in `folder` named from the time, never overwriting an earlier one.
std::string Write(const std::string& folder, const std::string& prefix, const std::string& extension,
                  const std::string& text) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::string path;
    // Names are tried in turn: the bare stamp, then -1, -2 and so on, up to 100 tries. Stamp is
    // read again on each try, so a second that ticks over also gives a new name.
    for (int n = 0; n < 100; ++n) {
        path = folder + "/" + prefix + "-" + Stamp() + (n ? "-" + std::to_string(n) : "") + extension;
        if (!fs::exists(path, error)) break;
    }
    // Closing before the check means a failure while flushing is caught as well as one while
    // opening.
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw platform::ErrorReport(path + ": cannot write it");
    return path;
}
}  // namespace

std::string ReplayFolder() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share") + "/replays";
}

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", "/.local/state");
}

std::string SaveRecording(const std::string& code1, const std::string& code2, const FightState& start,
                          const std::vector<PassInput>& passes, const char* endReason,
                          const FightState& end) {
    // The same lines a two-player fight's --record writes: its fight starts in the second pump.
    std::ostringstream text;
    // The header and options line make the replay run code1 against code2 as a two-player fight.
    text << platform::RecordHeader << "\noptions --fight " << code1 << " " << code2 << " --two-player\n";
    // The leading number is the pump a line belongs to: the fight starts in pump 2 and every
    // confirmed pass follows in order. The end comes next, and pump 3 closes the run.
    text << "2 tick Form1 0\n2 fight " << FightRecording::StartWords(start, code1, code2) << "\n";
    for (const PassInput& input : passes) text << "2 pass " << FightRecording::PassWords(input) << "\n";
    text << "2 fightend " << FightRecording::EndWords(endReason, end) << "\n3 end 0\n";
    // The file name carries both codes, as online-code1-code2-stamp.rec.
    return Write(ReplayFolder(), "online-" + code1 + "-" + code2, ".rec", text.str());
}

std::string SaveDesync(int32_t pass, const FightState& confirmed, const FightState& shown) {
    std::ostringstream text;
    text << "the fight went out of step at pass " << pass << "\n";
    auto state = [&](const char* title, const FightState& s) {
        // Each heading carries its state's checksum, so the two sides' files can be compared
        // quickly before comparing them field by field.
        text << "\n" << title << " (checksum " << ChecksumText(Checksum(s)) << ")\n";
        VisitFightState(s, [&](const char* prefix, const char* name, auto value, Shown) {
            // Unary plus turns char-sized fields into ints, so they print as numbers. Every
            // visited field is written, whatever its Shown value.
            text << prefix << name << " " << +value << "\n";
        });
    };
    state("last confirmed state", confirmed);
    state("state on screen", shown);
    return Write(StateFolder(), "desync", ".txt", text.str());
}

}  // namespace talvara::OnlineRecords
