#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvara::asset_report {

// A standard MIDI file read back strictly: any malformed chunk or event throws std::runtime_error.
struct MidiFile {
    struct Event {
        uint32_t Tick;
        uint8_t Status;  // 0xFF for a meta event, 0xF0/0xF7 for system exclusive
        uint8_t MetaType;
        std::vector<uint8_t> Data;
    };
    struct Track {
        std::vector<Event> Events;
        uint32_t EndTick = 0;  // the tick of its end-of-track event
    };

    int Format = 0;
    int TicksPerQuarter = 0;
    std::vector<Track> Tracks;

    // How long the file plays: to the last end-of-track, through every tempo change.
    double Seconds() const;
    // When a tick sounds, through every tempo change before it.
    double SecondsAt(uint32_t tick) const;
    // Channels (0-15) that sound at least one note.
    std::vector<int> ChannelsWithNotes() const;
};

MidiFile ReadMidi(const std::vector<uint8_t>& bytes);
// The same from a file; the message of what it throws names the file.
MidiFile ReadMidiFile(const std::string& path);

}  // namespace talvara::asset_report
