// Any bytes given to the asset report's MIDI reader: either it throws std::runtime_error, or every
// event it hands back is whole and the length through the tempo map is a number.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "midi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const talvara::asset_report::MidiFile midi =
            talvara::asset_report::ReadMidi(std::vector<uint8_t>(data, data + size));
        for (const auto& track : midi.Tracks)
            for (const auto& event : track.Events)
                if (event.Tick > track.EndTick || (event.Status < 0xF0 && event.Data.empty())) std::abort();
        if (!std::isfinite(midi.Seconds())) std::abort();
        midi.ChannelsWithNotes();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
