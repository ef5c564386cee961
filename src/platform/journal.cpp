#include "platform/journal.h"

#include <sstream>

#include "platform/error_report.h"
#include "platform/script.h"

namespace talvara::platform {

namespace {
constexpr const char* Header = "talvara-record 1";
}

Journal& Journal::Get() {
    static Journal journal;
    return journal;
}

void Journal::StartRecording(const std::string& path, const std::string& options) {
    out_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out_) {
        out_.reset();
        throw ErrorReport(path + ": cannot write the record");
    }
    *out_ << Header << "\noptions" << options << "\n";
}

std::string Journal::StartReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError(path + ": cannot read the record");
    std::string line, options;
    if (!std::getline(in, line) || line != Header) throw UsageError(path + ": not a Talvara record");
    if (!std::getline(in, line) || line.rfind("options", 0) != 0)
        throw UsageError(path + ":2: no options line");
    options = line.substr(7);
    int number = 2;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        Entry e;
        if (!(words >> e.Pump >> e.Kind) ||
            (e.Kind != "key" && e.Kind != "tick" && e.Kind != "joy" && e.Kind != "end"))
            throw UsageError(path + ":" + std::to_string(number) + ": bad record line: " + line);
        for (std::string w; words >> w;) e.Words.push_back(w);
        entries_.push_back(std::move(e));
    }
    replaying_ = true;
    return options;
}

void Journal::Record(const std::string& kind, const std::string& words) {
    if (out_) *out_ << pumps_ << ' ' << kind << ' ' << words << '\n';
}

std::vector<Journal::Entry> Journal::TakeDue() {
    std::vector<Entry> due;
    while (!entries_.empty() && entries_.front().Pump <= pumps_ && entries_.front().Kind != "joy") {
        due.push_back(std::move(entries_.front()));
        entries_.pop_front();
    }
    return due;
}

bool Journal::TakeJoystick(JoystickState& state) {
    if (entries_.empty() || entries_.front().Kind != "joy" || entries_.front().Pump > pumps_) return false;
    const Entry e = std::move(entries_.front());
    entries_.pop_front();
    if (e.Words.size() != 4) return false;
    state = {std::stoi(e.Words[0]), std::stoi(e.Words[1]), static_cast<uint8_t>(std::stoi(e.Words[2])),
             static_cast<uint8_t>(std::stoi(e.Words[3]))};
    return true;
}

void Journal::Close() {
    if (out_) out_->flush();
    out_.reset();
}

}  // namespace talvara::platform
