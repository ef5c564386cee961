/*
 * Builds standard MIDI file bytes in memory and can write them to disk. Each Track collects events
 * by absolute tick together with an ordering rank. Encode sorts the events, writes each one's
 * distance from the previous event as a variable-length delta, and closes the track with an
 * end-of-track event at end_. EncodeFile puts a format 1 header in front of each track's MTrk
 * chunk, and WriteFile writes the finished bytes in one call. The data-byte and channel helpers
 * throw std::out_of_range for values outside 0-127 and 0-15.
 */
#include "sound/midi_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen::midi {
namespace {
// Encode sorts by this rank inside a tick, so a note ending at tick t is released before a note
// starting at t on the same key is struck.
enum Order { NoteOff = 0, Setup = 1, NoteOn = 2 };

// Unchecked, unlike DataByte, so keep it to constants already known to fit.
uint8_t Byte(int value) {
    return static_cast<uint8_t>(value);
}
uint8_t DataByte(int value) {
    if (value < 0 || value > 127) throw std::out_of_range("MIDI data byte out of range");
    return static_cast<uint8_t>(value);
}
uint8_t Status(int kind, int channel) {
    if (channel < 0 || channel > 15) throw std::out_of_range("MIDI channel out of range");
    return static_cast<uint8_t>(kind | channel);
}

// Writes 7 bits per byte, most significant group first, with 0x80 set on every byte but the last.
// For example, 200 splits into the groups 0x48 and 0x01 and is written as 0x81 0x48. Five groups
// cover 35 bits, enough for any uint32_t.
void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count-- > 0) out.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

// Keeps only the low `width` bytes, highest first, so any bits above them are dropped.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

void Track::Add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
    events_.push_back({tick, order, std::move(bytes)});
    // Keeping end_ at or above every event's tick means the end-of-track delta in Encode can never
    // go negative.
    end_ = std::max(end_, tick);
}

void Track::Text(uint32_t tick, uint8_t metaType, const std::string& text) {
    std::vector<uint8_t> bytes = {0xFF, metaType};
    PutVariableLength(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    Add(tick, Setup, std::move(bytes));
}

void Track::Name(const std::string& text) {
    Text(0, 0x03, text);
}

void Track::Marker(uint32_t tick, const std::string& text) {
    Text(tick, 0x06, text);
}

void Track::Tempo(uint32_t tick, int beatsPerMinute) {
    // For example, 120 beats per minute gives 500000 microseconds per quarter, which fits the
    // three bytes this meta event allows.
    const auto microsPerQuarter = static_cast<uint32_t>(60000000 / beatsPerMinute);
    std::vector<uint8_t> bytes = {0xFF, 0x51, 0x03};
    PutBigEndian(bytes, microsPerQuarter, 3);
    Add(tick, Setup, std::move(bytes));
}

void Track::TimeSignature(uint32_t tick, int beatsPerBar) {
    // Denominator 2^2 = quarter notes, a click every quarter, eight 32nds to the quarter.
    Add(tick, Setup, {0xFF, 0x58, 0x04, DataByte(beatsPerBar), 2, 24, 8});
}

void Track::Program(uint32_t tick, int channel, int program) {
    Add(tick, Setup, {Status(0xC0, channel), DataByte(program)});
}

void Track::Controller(uint32_t tick, int channel, int controller, int value) {
    Add(tick, Setup, {Status(0xB0, channel), DataByte(controller), DataByte(value)});
}

void Track::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    // A note-on with velocity 0 counts as a note-off in MIDI, so the velocity is clamped to at
    // least 1.
    Add(tick, NoteOn, {Status(0x90, channel), DataByte(key), DataByte(std::clamp(velocity, 1, 127))});
    // Through Add this also raises end_ to the note's end.
    Add(tick + length, NoteOff, {Status(0x80, channel), DataByte(key), Byte(64)});
}

void Track::EndAt(uint32_t tick) {
    end_ = std::max(end_, tick);
}

std::vector<uint8_t> Track::Encode() const {
    // Sorts a copy, so Encode stays const and can run more than once. stable_sort keeps insertion
    // order among events with the same tick and rank.
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& event : sorted) {
        PutVariableLength(body, event.Tick - now);
        body.insert(body.end(), event.Bytes.begin(), event.Bytes.end());
        now = event.Tick;
    }
    // This cannot underflow, because Add and EndAt keep end_ at or above the last event's tick.
    PutVariableLength(body, end_ - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The chunk length counts only the body, the deltas and events after the 8-byte header.
    PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> EncodeFile(const std::vector<Track>& tracks, int ticksPerQuarter) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    // The header body is 6 bytes: format 1, then the track count, then ticks per quarter, each 16
    // bits.
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, static_cast<uint32_t>(tracks.size()), 2);
    PutBigEndian(file, static_cast<uint32_t>(ticksPerQuarter), 2);
    for (const Track& track : tracks) {
        const std::vector<uint8_t> chunk = track.Encode();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

void WriteFile(const std::filesystem::path& path, const std::vector<Track>& tracks, int ticksPerQuarter) {
    const std::vector<uint8_t> bytes = EncodeFile(tracks, ticksPerQuarter);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open also fails the write, so this single check covers both.
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace assetgen::midi
