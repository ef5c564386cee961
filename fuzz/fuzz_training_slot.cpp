// Any bytes given to the training slot reader: either a problem, or passes that are all control
// flags and that write back to the same bytes.
#include <cstdlib>
#include <vector>

#include "training/recording_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const talvara::SlotParse parse = talvara::ParseSlot(data, size);
    if (!parse.Ok) {
        if (parse.Problem.empty() || !parse.Passes.empty()) std::abort();
        return 0;
    }
    for (uint8_t pass : parse.Passes)
        if (pass > 0x3f) std::abort();
    if (talvara::SlotFileBytes(parse.Passes) != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
