#pragma once
#include <string>
#include <vector>

#include "midi_reader.h"
#include "music_render.h"

// Figures of a piece's score (read from its MIDI file) and of its sound (rendered).
namespace talvara::asset_report {

// The parts are found by their track names, as the game's pieces name them.
struct DistinctBars {
    int Bars = 0;      // bars in which the part starts a note
    int Distinct = 0;  // of those, how many differ: the notes' keys, starts and lengths in the bar
};
DistinctBars CountDistinctBars(const MidiFile& midi, const std::string& part);

// The harmony's outline: the pitch class of the first note the track "Bass" starts in each bar,
// read four bars at a time from the start of each marked section.
struct BassRootSequences {
    int Sequences = 0;
    int Distinct = 0;
};
BassRootSequences CountBassRootSequences(const MidiFile& midi);

// Lead notes held an eighth note or longer while the harmony or the bass sounds a pitch a semitone
// away (or a major seventh, the same pitch class distance).
int HeldSemitoneClashes(const MidiFile& midi);

// Of the bars in which the lead starts a note, the share in which the counter part starts one too: a
// second voice that answers or underlines the tune rather than waiting for its turn.
double CounterCoverage(const MidiFile& midi);

// How many different fills close the sections: the drums' strokes (key and sixteenth) in the second
// half of the bar before each marked section after the first.
int DistinctSectionFills(const MidiFile& midi);

// The sections a piece marks (marker events), in order.
std::vector<std::string> SectionMarkers(const MidiFile& midi);

// The frames of the loudest 8-bar stretch that starts on a bar line (RMS), for listening to.
struct Stretch {
    size_t FirstFrame = 0, Frames = 0;
};
Stretch LoudestStretch(const MidiFile& midi, const StereoAudio& audio);

// Loudest minus quietest 8-bar stretch, in dB of RMS, over every stretch that starts on a bar line.
double LoudnessRangeDb(const MidiFile& midi, const StereoAudio& audio);

}  // namespace talvara::asset_report
