// Any bytes given to the reader of --replay records: either a usage error naming the problem, or
// entries the replay can take apart, fight by fight and pass by pass, without a crash.
#include <sstream>
#include <string>

#include "fight/fight_recording.h"
#include "platform/journal.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using talvara::platform::Journal;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Journal& journal = Journal::Get();
    try {
        journal.Parse(in, "fuzz.rec");
    } catch (const talvara::platform::UsageError&) {
        return 0;
    }
    journal.TakeDue();
    talvara::FightState fight;
    while (const Journal::Entry* entry = journal.NextFightEntry()) {
        try {
            if (entry->Kind == "fight") {
                talvara::FightRecording::ReadStart(fight, entry->Words[1], entry->Words[2]);
            } else if (entry->Kind == "pass") {
                talvara::FightRecording::ReadPass();
            } else {
                talvara::FightRecording::EndReason();
                talvara::FightRecording::CheckEnd(fight);
            }
        } catch (const talvara::platform::UsageError&) {
            journal.PopFightEntry();
        }
    }
    return 0;
}
