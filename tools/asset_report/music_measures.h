#pragma once
#include <string>
#include <vector>

#include "midi_reader.h"
#include "music_render.h"

// Figures of a piece's score (read from its MIDI file) and of its sound (rendered).
namespace talvara::asset_report {

// The parts are found by their track names, as the game's pieces name them.
struct LeadBars {
    int Bars = 0;      // bars in which the track "Lead" starts a note
    int Distinct = 0;  // of those, how many differ: the notes' keys, starts and lengths in the bar
};
LeadBars CountLeadBars(const MidiFile& midi);

// Lead notes held an eighth note or longer while the harmony or the bass sounds a pitch a semitone
// away (or a major seventh, the same pitch class distance).
int HeldSemitoneClashes(const MidiFile& midi);

// The sections a piece marks (marker events), in order.
std::vector<std::string> SectionMarkers(const MidiFile& midi);

// Loudest minus quietest 8-bar stretch, in dB of RMS, over every stretch that starts on a bar line.
double LoudnessRangeDb(const MidiFile& midi, const StereoAudio& audio);

}  // namespace talvara::asset_report
