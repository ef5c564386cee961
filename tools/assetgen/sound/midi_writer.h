#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::midi {

// One track of a standard MIDI file, filled in any order by absolute tick and encoded sorted.
class Track {
public:
    void Name(const std::string& text);
    // Names the section that starts here, for players and tools that show a piece's form.
    void Marker(uint32_t tick, const std::string& text);
    void Tempo(uint32_t tick, int beatsPerMinute);
    void TimeSignature(uint32_t tick, int beatsPerBar);  // quarter-note beats
    void Program(uint32_t tick, int channel, int program);
    void Controller(uint32_t tick, int channel, int controller, int value);
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // The track ends here even if its last note ends sooner, so a piece keeps its full length.
    void EndAt(uint32_t tick);

    std::vector<uint8_t> Encode() const;

private:
    struct Event {
        uint32_t Tick;
        int Order;  // at one tick: note-offs first, then set-up, then note-ons
        std::vector<uint8_t> Bytes;
    };
    void Add(uint32_t tick, int order, std::vector<uint8_t> bytes);
    void Text(uint32_t tick, uint8_t metaType, const std::string& text);
    std::vector<Event> events_;
    uint32_t end_ = 0;
};

// Format 1: the first track carries tempo and metre, the others the parts.
std::vector<uint8_t> EncodeFile(const std::vector<Track>& tracks, int ticksPerQuarter);
void WriteFile(const std::filesystem::path& path, const std::vector<Track>& tracks, int ticksPerQuarter);

}  // namespace assetgen::midi
