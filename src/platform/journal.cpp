/*
 * Writes and reads a line-based record of a run, each line holding a pump number, a kind and its
 * words. Recording stamps lines with the current pump count and skips screen events while a fight
 * runs. Replay parses and validates the whole file up front, keeps fight entries in a queue of
 * their own, and hands the rest out by pump number through TakeDue. BeginFight, EndFight and
 * CountPump share the counter and the fight flag, so recording and replay count pumps alike.
 */
#include "platform/journal.h"

#include <charconv>
#include <sstream>

#include "platform/error_report.h"
#include "platform/script.h"

namespace talvara::platform {

namespace {
// Far beyond any real line (a fight's start is the longest); a longer one is not a record.
constexpr size_t MaxLine = 1024;
// About a hundred hours of fights; more is not a record either, and would only exhaust memory.
constexpr size_t MaxEntries = 25'000'000;

bool IsFightKind(const std::string& kind) {
    return kind == "fight" || kind == "pass" || kind == "fightend" || kind == "fightcommand";
}

// The whole word must be consumed, so "12x" or " 12" fails, as does any value outside the bounds.
bool IsInteger(const std::string& word, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= min && value <= max;
}

// Only lower-case hex digits pass, so "00FF" is refused even at the right length.
bool IsHex(const std::string& word, size_t digits) {
    if (word.size() != digits) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsWord(const std::string& word, std::initializer_list<const char*> choices) {
    for (const char* choice : choices)
        if (word == choice) return true;
    return false;
}

// Whether an entry's words are what its kind takes; the game relies on this when it replays.
bool WellFormed(const Journal::Entry& e) {
    const auto& w = e.Words;
    if (e.Kind == "key") return w.size() == 2 && IsWord(w[0], {"down", "up"}) && IsInteger(w[1], 0, 255);
    // A tick takes any non-empty first word and a second word from 0 to 15.
    if (e.Kind == "tick") return w.size() == 2 && !w[0].empty() && IsInteger(w[1], 0, 15);
    if (e.Kind == "end") return w.size() == 1 && IsInteger(w[0], 0, 255);
    // A command starting with "controls" is settled here and never reaches the train rule below,
    // so it passes only in one of these two forms.
    if (e.Kind == "command" && !w.empty() && w[0] == "controls")
        return (w.size() == 3 && w[1] == "button" && IsInteger(w[2], 0, 31)) ||
               (w.size() == 2 && w[1] == "nopad");
    if (e.Kind == "command" || e.Kind == "fightcommand") return !w.empty() && w[0] == "train";
    if (e.Kind == "pass") return w.size() == 1 && IsHex(w[0], 4);
    if (e.Kind == "fightend")
        return w.size() == 3 && IsWord(w[0], {"escape", "out", "stop", "disconnect"}) && IsInteger(w[1], 0, INT32_MAX) &&
               IsHex(w[2], 16);
    if (e.Kind == "fight") {
        // version, fighter codes, devices, OpponentLevel, seed, draws, TimerPlay running and due,
        // the clock digits, and the checksum of the state the fight starts from
        return w.size() == 13 && w[0] == "1" && w[1].size() == 1 && w[2].size() == 1 &&
               IsWord(w[3], {"Keyboard", "Joystick", "Computer"}) &&
               IsWord(w[4], {"Keyboard", "Joystick", "Computer"}) && IsInteger(w[5], INT16_MIN, INT16_MAX) &&
               IsInteger(w[6], 0, UINT32_MAX) && IsInteger(w[7], 0, 10'000'000) && IsWord(w[8], {"0", "1"}) &&
               IsInteger(w[9], -1'000'000'000, 1'000'000'000) && IsInteger(w[10], 0, 9) &&
               IsInteger(w[11], 0, 9) && IsHex(w[12], 16);
    }
    return false;
}
}  // namespace

Journal& Journal::Get() {
    static Journal journal;
    return journal;
}

void Journal::StartRecording(const std::string& path, const std::string& options) {
    // Truncation discards any earlier record at the same path.
    out_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
    // Resetting out_ keeps Recording() false after a failed open.
    if (!*out_) {
        out_.reset();
        throw ErrorReport(path + ": cannot write the record");
    }
    *out_ << RecordHeader << "\noptions" << options << "\n";
}

std::string Journal::StartReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError(path + ": cannot read the record");
    return Parse(in, path);
}

std::string Journal::Parse(std::istream& in, const std::string& name) {
    std::string line;
    int number = 0;
    // Reads character by character so that an overlong line is refused before it is stored whole.
    auto next = [&] {
        line.clear();
        ++number;
        for (char c; in.get(c) && c != '\n';) {
            if (line.size() == MaxLine)
                throw UsageError(name + ":" + std::to_string(number) + ": line longer than " +
                                 std::to_string(MaxLine) + " characters");
            line += c;
        }
        // A last line without a newline still counts; the call after it, with nothing read and the
        // stream at its end, returns false. A blank line in the middle returns true and is then
        // refused as a bad line.
        return !line.empty() || in;
    };
    if (!next() || line != RecordHeader)
        throw UsageError(name + ": not a Talvara record (it lacks \"" + RecordHeader + "\")");
    // rfind at position 0 tests for a prefix; the options are whatever follows the seven letters,
    // leading space included, matching what StartRecording wrote.
    if (!next() || line.rfind("options", 0) != 0) throw UsageError(name + ":2: no options line");
    const std::string options = line.substr(7);
    std::deque<Entry> entries, fightEntries;
    bool ended = false;
    while (next()) {
        std::istringstream words(line);
        Entry e;
        std::string pump;
        words >> pump >> e.Kind;
        for (std::string w; words >> w;) e.Words.push_back(w);
        // The pump must be an integer from 0 to INT64_MAX, so the stoull below cannot fail.
        if (!IsInteger(pump, 0, INT64_MAX) || !WellFormed(e))
            throw UsageError(name + ":" + std::to_string(number) + ": bad record line: " + line);
        if (ended) throw UsageError(name + ":" + std::to_string(number) + ": a line after the record's end");
        e.Pump = std::stoull(pump);
        // Both queues count, so the 25,000,000th entry is accepted and the next one throws.
        if (entries.size() + fightEntries.size() == MaxEntries)
            throw UsageError(name + ":" + std::to_string(number) + ": more entries than any run makes");
        if (e.Kind == "end") {
            // WellFormed has already limited the end code to 0..255, so stoi cannot fail.
            endCode_ = std::stoi(e.Words[0]);
            ended = true;
        }
        (IsFightKind(e.Kind) ? fightEntries : entries).push_back(std::move(e));
    }
    if (!ended) throw UsageError(name + ": truncated: the record stops before its end line");
    // Members change only after the whole file has parsed, so a thrown error leaves the journal as
    // it was.
    source_ = name;
    entries_ = std::move(entries);
    fightEntries_ = std::move(fightEntries);
    replaying_ = true;
    return options;
}

void Journal::CountPump() {
    if (!inFight_) ++pumps_;
}

void Journal::EndFight() {
    inFight_ = false;
    // Whatever the pump that ended the fight delivers next belongs after the fight's last pass.
    ++pumps_;
}

void Journal::Record(const std::string& kind, const std::string& words) {
    // Without an open record nothing is written; during a fight only fight kinds are.
    if (!out_ || (inFight_ && !IsFightKind(kind))) return;
    *out_ << pumps_ << ' ' << kind << ' ' << words << '\n';
}

std::vector<Journal::Entry> Journal::TakeDue() {
    std::vector<Entry> due;
    // During a fight pumps are not counted, so nothing is handed out.
    if (inFight_) return due;
    // Every entry stamped at or before the current pump comes out; with pumps_ at 5, queued
    // entries stamped 3, 5 and 6 yield the first two.
    while (!entries_.empty() && entries_.front().Pump <= pumps_) {
        due.push_back(std::move(entries_.front()));
        entries_.pop_front();
    }
    return due;
}

void Journal::Close() {
    if (out_) out_->flush();
    out_.reset();
}

}  // namespace talvara::platform
