/*
 * Turns a piece's score into notes per named track and compares them bar by bar. Each count groups
 * note starts by bar, using the first time signature, and reports how many bars, root groups or
 * fills there are or how many of them differ. Section starts come from marker events, turned into
 * sorted bar numbers. The loudness figures cut the rendered audio into overlapping 8-bar windows,
 * timed by the score.
 */
#include "music_measures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace talvara::asset_report {
namespace {
constexpr int StretchBars = 8;

struct Note {
    uint32_t Start, End;
    int Key;
};

std::string TrackName(const MidiFile::Track& track) {
    for (const auto& event : track.Events)
        if (event.Status == 0xFF && event.MetaType == 0x03) return {event.Data.begin(), event.Data.end()};
    return {};
}

std::vector<Note> NotesOf(const MidiFile& midi, const std::string& name) {
    std::vector<Note> notes;
    for (const auto& track : midi.Tracks) {
        if (TrackName(track) != name) continue;
        std::map<int, std::vector<uint32_t>> sounding;  // key to start ticks, for overlapping strikes
        for (const auto& event : track.Events) {
            const int kind = event.Status & 0xF0;
            // Meta and system events (0xF0 and up) are skipped, as are channel events other than
            // note-off and note-on. The channel nibble is ignored.
            if (event.Status >= 0xF0 || (kind != 0x80 && kind != 0x90)) continue;
            const int key = event.Data[0];
            // A note-on with velocity 0 ends a note, as a note-off does.
            if (kind == 0x90 && event.Data[1] > 0) {
                sounding[key].push_back(event.Tick);
            } else if (!sounding[key].empty()) {
                // Strikes of one key pair first in, first out: ons at ticks 0 and 100 with offs at
                // 200 and 300 make notes 0–200 and 100–300. An off with nothing sounding is
                // dropped, and so are notes still sounding at the track's end.
                notes.push_back({sounding[key].front(), event.Tick, key});
                sounding[key].erase(sounding[key].begin());
            }
        }
    }
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.Start < b.Start; });
    return notes;
}

// Bar length comes from the first time signature (meta 0x58) in any track: quarter ticks ×
// numerator × 4, shifted down by the denominator's power of two. At 480 ticks a quarter, 4/4 gives
// 480×4×4 >> 2 = 1920 and 6/8 gives 1440. With no signature a bar is four quarters.
uint32_t TicksPerBar(const MidiFile& midi) {
    for (const auto& track : midi.Tracks)
        for (const auto& event : track.Events)
            if (event.Status == 0xFF && event.MetaType == 0x58 && event.Data.size() >= 2)
                return static_cast<uint32_t>(midi.TicksPerQuarter * event.Data[0] * 4 >> event.Data[1]);
    return static_cast<uint32_t>(midi.TicksPerQuarter * 4);
}

uint32_t EndTick(const MidiFile& midi) {
    uint32_t end = 0;
    for (const auto& track : midi.Tracks) end = std::max(end, track.EndTick);
    return end;
}

// The bars where marked sections start, in order.
std::vector<uint32_t> MarkerBars(const MidiFile& midi) {
    std::vector<uint32_t> bars;
    for (const auto& track : midi.Tracks)
        for (const auto& event : track.Events)
            if (event.Status == 0xFF && event.MetaType == 0x06) bars.push_back(event.Tick / TicksPerBar(midi));
    std::sort(bars.begin(), bars.end());
    return bars;
}
}  // namespace

// Each bar keeps its notes as (offset in the bar, length, key) in start order. A part that repeats
// one riff through eight bars gives 8 bars, 1 distinct. Bars with no note start count in neither
// figure.
DistinctBars CountDistinctBars(const MidiFile& midi, const std::string& part) {
    const uint32_t bar = TicksPerBar(midi);
    std::map<uint32_t, std::vector<std::tuple<uint32_t, uint32_t, int>>> bars;
    for (const Note& note : NotesOf(midi, part))
        bars[note.Start / bar].emplace_back(note.Start % bar, note.End - note.Start, note.Key);
    std::set<std::vector<std::tuple<uint32_t, uint32_t, int>>> distinct;
    for (const auto& [index, figure] : bars) distinct.insert(figure);
    return {static_cast<int>(bars.size()), static_cast<int>(distinct.size())};
}

BassRootSequences CountBassRootSequences(const MidiFile& midi) {
    const uint32_t bar = TicksPerBar(midi);
    std::map<uint32_t, int> roots;  // bar to pitch class
    // emplace leaves an existing bar untouched, so with notes sorted by start each bar keeps its
    // earliest note's pitch class. Keys 48 and 60 both give 0.
    for (const Note& note : NotesOf(midi, "Bass")) roots.emplace(note.Start / bar, note.Key % 12);
    std::vector<uint32_t> starts = MarkerBars(midi);
    // The piece's last bar closes the final section. With no markers there is no section start, so
    // no sequence is counted.
    starts.push_back(EndTick(midi) / bar);
    BassRootSequences counted;
    std::set<std::vector<int>> distinct;
    for (size_t section = 0; section + 1 < starts.size(); ++section) {
        // Only whole groups of four bars count: a section from bar 0 to bar 10 gives groups at
        // bars 0 and 4 and leaves bars 8 and 9 out.
        for (uint32_t first = starts[section]; first + 4 <= starts[section + 1]; first += 4) {
            std::vector<int> sequence;
            for (uint32_t b = first; b < first + 4; ++b) sequence.push_back(roots.count(b) ? roots[b] : -1);
            ++counted.Sequences;
            distinct.insert(sequence);
        }
    }
    counted.Distinct = static_cast<int>(distinct.size());
    return counted;
}

double CounterCoverage(const MidiFile& midi) {
    const uint32_t bar = TicksPerBar(midi);
    std::set<uint32_t> leadBars, counterBars;
    for (const Note& note : NotesOf(midi, "Lead")) leadBars.insert(note.Start / bar);
    for (const Note& note : NotesOf(midi, "Counter")) counterBars.insert(note.Start / bar);
    if (leadBars.empty()) return 0;
    const auto both = std::count_if(leadBars.begin(), leadBars.end(), [&](uint32_t b) { return counterBars.count(b) > 0; });
    return static_cast<double>(both) / static_cast<double>(leadBars.size());
}

int DistinctSectionFills(const MidiFile& midi) {
    const uint32_t bar = TicksPerBar(midi);
    const uint32_t step = static_cast<uint32_t>(midi.TicksPerQuarter / 4);
    std::map<uint32_t, std::set<std::pair<uint32_t, int>>> strokes;  // bar to (sixteenth, key)
    for (const Note& note : NotesOf(midi, "Drums"))
        if (note.Start % bar >= bar / 2) strokes[note.Start / bar].insert({note.Start % bar / step, note.Key});
    std::set<std::set<std::pair<uint32_t, int>>> fills;
    const std::vector<uint32_t> starts = MarkerBars(midi);
    for (size_t i = 1; i < starts.size(); ++i)
        if (starts[i] > 0 && strokes.count(starts[i] - 1)) fills.insert(strokes[starts[i] - 1]);
    return static_cast<int>(fills.size());
}

int HeldSemitoneClashes(const MidiFile& midi) {
    std::vector<Note> chord = NotesOf(midi, "Harmony");
    const std::vector<Note> bass = NotesOf(midi, "Bass");
    chord.insert(chord.end(), bass.begin(), bass.end());
    const uint32_t eighth = static_cast<uint32_t>(midi.TicksPerQuarter / 2);
    int clashes = 0;
    for (const Note& lead : NotesOf(midi, "Lead")) {
        if (lead.End - lead.Start < eighth) continue;
        const bool clash = std::any_of(chord.begin(), chord.end(), [&](const Note& c) {
            // The distance is folded into 0..11 even when the lead is lower: lead 59 against 60
            // gives 11, and lead 61 against bass 48 gives 1.
            const int apart = ((lead.Key - c.Key) % 12 + 12) % 12;
            return c.Start < lead.End && lead.Start < c.End && (apart == 1 || apart == 11);
        });
        clashes += clash;
    }
    return clashes;
}

std::vector<std::string> SectionMarkers(const MidiFile& midi) {
    std::vector<std::string> markers;
    for (const auto& track : midi.Tracks)
        for (const auto& event : track.Events)
            if (event.Status == 0xFF && event.MetaType == 0x06)
                markers.emplace_back(event.Data.begin(), event.Data.end());
    return markers;
}

namespace {
struct StretchLevel {
    Stretch Frames;
    double Db;
};
// Window edges come from the score's seconds at each bar line. The scan stops at the first window
// that starts at or past the audio's end, and a window running past that end is shortened.
std::vector<StretchLevel> StretchLevels(const MidiFile& midi, const StereoAudio& audio) {
    const uint32_t bar = TicksPerBar(midi);
    const uint32_t bars = EndTick(midi) / bar;
    std::vector<StretchLevel> levels;
    for (uint32_t first = 0; first + StretchBars <= bars; ++first) {
        const size_t from = static_cast<size_t>(midi.SecondsAt(first * bar) * RenderRate);
        const size_t to = std::min(
            audio.Frames(), static_cast<size_t>(midi.SecondsAt((first + StretchBars) * bar) * RenderRate));
        if (to <= from) break;
        double energy = 0;
        for (size_t i = 2 * from; i < 2 * to; ++i)
            energy += static_cast<double>(audio.Samples[i]) * audio.Samples[i];
        // The level is the mean square over both channels, in dB. The tiny offset keeps silence
        // finite. A full-scale sine in both channels has a mean square of 0.5, about −3 dB.
        levels.push_back({{from, to - from}, 10 * std::log10(energy / static_cast<double>(2 * (to - from)) + 1e-20)});
    }
    return levels;
}
bool Quieter(const StretchLevel& a, const StretchLevel& b) {
    return a.Db < b.Db;
}
}  // namespace

Stretch LoudestStretch(const MidiFile& midi, const StereoAudio& audio) {
    const std::vector<StretchLevel> levels = StretchLevels(midi, audio);
    // A piece shorter than 8 bars gives an empty Stretch. Among equally loud windows the first one
    // wins.
    return levels.empty() ? Stretch{} : std::max_element(levels.begin(), levels.end(), Quieter)->Frames;
}

double LoudnessRangeDb(const MidiFile& midi, const StereoAudio& audio) {
    const std::vector<StretchLevel> levels = StretchLevels(midi, audio);
    if (levels.empty()) return 0;
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end(), Quieter);
    return loudest->Db - quietest->Db;
}

}  // namespace talvara::asset_report
