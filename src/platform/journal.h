#pragma once
#include <cstdint>
#include <deque>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace talvara::platform {

// A record's first line.
constexpr const char* RecordHeader = "talvara-record 2";

// Records what the event pump delivered to the screens (keys, timer ticks), each stamped with the
// number of pumps before it, and plays such a record back pump for pump. A fight is recorded by
// its passes instead ("fight", "pass" and "fightend" entries, kept in order of their own): its
// pumps are not counted, since how many a fight takes depends on the display.
class Journal {
public:
    struct Entry {
        uint64_t Pump = 0;
        std::string Kind;  // "key", "tick", "end", "fight", "pass", "fightend"
        std::vector<std::string> Words;
    };

    static Journal& Get();
    void StartRecording(const std::string& path, const std::string& options);  // throws ErrorReport
    // Returns the options the record was made with; throws UsageError naming the file's problem.
    std::string StartReplay(const std::string& path);
    // Reads a record from `in`; `name` names it in messages. Throws UsageError.
    std::string Parse(std::istream& in, const std::string& name);
    bool Recording() const { return out_ != nullptr; }
    // The record being replayed, for messages.
    const std::string& Source() const { return source_; }
    bool Replaying() const { return replaying_; }

    uint64_t Pumps() const { return pumps_; }
    void CountPump();
    void Record(const std::string& kind, const std::string& words);
    // The recorded entries of the pump now running (after CountPump), in order.
    std::vector<Entry> TakeDue();
    bool Exhausted() const { return replaying_ && entries_.empty() && fightEntries_.empty(); }
    // The exit code the recorded run ended with.
    int EndCode() const { return endCode_; }

    // While a fight runs, pumps are not counted and screen events are not journaled.
    void BeginFight() { inFight_ = true; }
    bool InFight() const { return inFight_; }
    void EndFight();
    const Entry* NextFightEntry() const { return fightEntries_.empty() ? nullptr : &fightEntries_.front(); }
    void PopFightEntry() { fightEntries_.pop_front(); }
    void Close();

private:
    std::unique_ptr<std::ofstream> out_;
    bool replaying_ = false;
    bool inFight_ = false;
    int endCode_ = 0;
    std::string source_;
    uint64_t pumps_ = 0;
    std::deque<Entry> entries_, fightEntries_;
};

}  // namespace talvara::platform
