/*
 * Parses a standard MIDI file from bytes into the MidiFile structure, strictly: every length,
 * status and end marker is checked, and any mismatch throws std::runtime_error. ReadMidi walks the
 * header and then each MTrk chunk. Each chunk gets its own Cursor bounded to the chunk's bytes, so
 * ReadTrack cannot read into the next chunk. ReadTrack turns delta times into absolute ticks and
 * applies running status. The timing methods rebuild the tempo map from the parsed meta events on
 * each call.
 */
#include "midi_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace talvara::asset_report {
namespace {
// Reads forward through bytes from begin to end of a vector it only refers to, so that vector must
// outlive it. Every read checks the end first and throws with the current position rather than
// reading past it.
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
        : bytes_(bytes), at_(begin), end_(end) {}

    bool AtEnd() const { return at_ >= end_; }
    uint8_t Peek() const {
        Need(1);
        return bytes_[at_];
    }
    uint8_t Byte() {
        Need(1);
        return bytes_[at_++];
    }
    // Most significant byte first: 00 00 00 06 gives 6.
    uint32_t BigEndian(int width) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | Byte();
        return value;
    }
    // Seven bits per byte, with the high bit set on every byte but the last. 81 00 gives 128 and
    // 7F gives 127. A fifth byte is refused, so the largest value is 0x0FFFFFFF.
    uint32_t VariableLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        throw std::runtime_error("variable-length number longer than four bytes");
    }
    std::vector<uint8_t> Bytes(size_t count) {
        Need(count);
        std::vector<uint8_t> out(bytes_.begin() + static_cast<long>(at_),
                                 bytes_.begin() + static_cast<long>(at_ + count));
        at_ += count;
        return out;
    }
    size_t Position() const { return at_; }

private:
    void Need(size_t count) const {
        if (at_ + count > end_)
            throw std::runtime_error("MIDI data ends early at byte " + std::to_string(at_));
    }
    const std::vector<uint8_t>& bytes_;
    size_t at_;
    size_t end_;
};

// Program change (0xCn) and channel pressure (0xDn) carry one data byte; any other status passed
// here is read as carrying two.
int ChannelDataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// tick adds up each event's delta, so Event.Tick counts from the track's start. running holds the
// last channel status for events that leave it out.
MidiFile::Track ReadTrack(Cursor& chunk) {
    MidiFile::Track track;
    uint32_t tick = 0;
    uint8_t running = 0;
    while (true) {
        tick += chunk.VariableLength();
        MidiFile::Event event{tick, 0, 0, {}};
        // Peek rather than Byte: under running status the first byte is data and must stay unread
        // until the data is read.
        const uint8_t first = chunk.Peek();
        if (first == 0xFF) {
            chunk.Byte();
            event.Status = 0xFF;
            event.MetaType = chunk.Byte();
            event.Data = chunk.Bytes(chunk.VariableLength());
            running = 0;  // meta and system exclusive events cancel running status
            if (event.MetaType == 0x2F) {
                // End-of-track must be the chunk's last event; anything after it is refused rather
                // than ignored.
                if (!chunk.AtEnd()) throw std::runtime_error("events after the end of a track");
                track.EndTick = tick;
                return track;
            }
        } else if (first == 0xF0 || first == 0xF7) {
            event.Status = chunk.Byte();
            event.Data = chunk.Bytes(chunk.VariableLength());
            running = 0;
        } else {
            // Bytes 90 3C 40 followed by 3C 00 read as two note-ons on channel 0, the second at
            // velocity 0.
            if (first & 0x80) running = chunk.Byte();
            if (!running) throw std::runtime_error("data byte without a status");
            event.Status = running;
            event.Data = chunk.Bytes(static_cast<size_t>(ChannelDataBytes(running)));
            for (uint8_t b : event.Data)
                if (b & 0x80) throw std::runtime_error("channel data byte above 127");
        }
        track.Events.push_back(std::move(event));
        // Reaching the chunk's end on any event but end-of-track throws, so every track returned
        // has its EndTick set.
        if (chunk.AtEnd()) throw std::runtime_error("track without an end-of-track event");
    }
}
}  // namespace

MidiFile ReadMidi(const std::vector<uint8_t>& bytes) {
    Cursor file(bytes, 0, bytes.size());
    if (file.BigEndian(4) != 0x4D546864 /* MThd */) throw std::runtime_error("no MThd header");
    if (file.BigEndian(4) != 6) throw std::runtime_error("header length is not 6");
    MidiFile midi;
    midi.Format = static_cast<int>(file.BigEndian(2));
    const uint32_t trackCount = file.BigEndian(2);
    const uint32_t division = file.BigEndian(2);
    if (midi.Format > 2) throw std::runtime_error("unknown format " + std::to_string(midi.Format));
    // Bit 15 set means SMPTE frame timing; only ticks per quarter note are read.
    if (division & 0x8000) throw std::runtime_error("SMPTE time division");
    if (division == 0) throw std::runtime_error("zero ticks per quarter note");
    if (midi.Format == 0 && trackCount != 1) throw std::runtime_error("format 0 with other than one track");
    midi.TicksPerQuarter = static_cast<int>(division);
    for (uint32_t i = 0; i < trackCount; ++i) {
        if (file.BigEndian(4) != 0x4D54726B /* MTrk */) throw std::runtime_error("no MTrk chunk");
        const uint32_t length = file.BigEndian(4);
        const size_t begin = file.Position();
        // Bytes both skips the chunk in the file cursor and checks that it lies inside the file,
        // so the chunk Cursor below stays within the vector. The copy it returns is discarded.
        file.Bytes(length);
        Cursor chunk(bytes, begin, begin + length);
        midi.Tracks.push_back(ReadTrack(chunk));
    }
    if (!file.AtEnd()) throw std::runtime_error("bytes after the last track");
    return midi;
}

MidiFile ReadMidiFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    // Only runtime_error gets the path added to its message; other exceptions pass through
    // unchanged.
    try {
        return ReadMidi({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

double MidiFile::Seconds() const {
    uint32_t end = 0;
    // With no tracks end stays 0 and the length is 0 s.
    for (const Track& track : Tracks) end = std::max(end, track.EndTick);
    return SecondsAt(end);
}

double MidiFile::SecondsAt(uint32_t tick) const {
    // Microseconds per quarter note from each tick on. 500000, which is 120 beats a minute, holds
    // until a tempo event changes it, and a tempo event at tick 0 replaces it. Of two events at
    // the same tick, the later one in track and event order wins.
    std::map<uint32_t, uint32_t> microsPerQuarterFrom = {{0, 500000}};
    for (const Track& track : Tracks) {
        for (const Event& event : track.Events) {
            if (event.Status != 0xFF || event.MetaType != 0x51) continue;
            if (event.Data.size() != 3) throw std::runtime_error("tempo event of the wrong size");
            microsPerQuarterFrom[event.Tick] =
                static_cast<uint32_t>(event.Data[0] << 16 | event.Data[1] << 8 | event.Data[2]);
        }
    }
    double seconds = 0;
    // With 480 ticks a quarter and a change to 250000 at tick 480, tick 960 gives 480/480*0.5 +
    // 480/480*0.25 = 0.75 s. Segments that start at or after tick add nothing.
    for (auto it = microsPerQuarterFrom.begin(); it != microsPerQuarterFrom.end() && it->first < tick; ++it) {
        const auto next = std::next(it);
        const uint32_t until = next == microsPerQuarterFrom.end() ? tick : std::min(next->first, tick);
        seconds += static_cast<double>(until - it->first) / TicksPerQuarter * it->second / 1e6;
    }
    return seconds;
}

std::vector<int> MidiFile::ChannelsWithNotes() const {
    std::set<int> channels;
    for (const Track& track : Tracks)
        for (const Event& event : track.Events)
            if ((event.Status & 0xF0) == 0x90 && event.Status < 0xF0 && event.Data[1] > 0)
                channels.insert(event.Status & 0x0F);
    return {channels.begin(), channels.end()};
}

}  // namespace talvara::asset_report
