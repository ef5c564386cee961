#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound/midi_writer.h"
#include "sound/theme.h"

// The shared frame of one piece: its form, its chords bar by bar and its clock.
namespace assetgen::music {

constexpr int TicksPerQuarter = 480;
constexpr int TicksPerStep = TicksPerQuarter / 4;  // a sixteenth

enum class Tune { None, Verse, Bridge, Episode };

struct Section {
    std::string Name;  // its first letter is the section's part in the form: A, B, C, or lower case
                       // for the intro, a quiet break and the ending
    int FirstBar;
    int Bars;
    Tune Chords;    // whose progression it plays: the verse's, the bridge's or the episode's
    int Variation;  // a returning progression changes a chord or two: 0 none, 1 to 3 which bars
    int Shift;      // semitones above the home key, so the last verse can lift
    Tune Lead;
    bool LeadHigh;          // turns on the long notes, and an octave up where the tune has room
    bool CounterHarmony;    // the counter part sings along under the lead
    bool CounterTakesTune;  // the counter part plays the verse tune while the lead rests
    int Drums;              // 0 silent, 1 light groove, 2 full kit
    bool Ending;            // the closing tonic chord
    int Expression;         // every part's loudness in the section (controller 11), 127 at the loudest
};

struct Chord {
    int Root;   // scale degree
    int Shift;  // semitones above the home key
};

class Score {
public:
    explicit Score(const Theme& theme);

    const music::Theme& Character() const { return theme_; }
    const std::vector<Section>& Form() const { return form_; }
    int StepsPerBar() const { return theme_.BeatsPerBar * 4; }
    int TotalBars() const;
    double Seconds() const;
    // The tick of a sixteenth, with the off-beat eighths pushed late in a shuffle.
    uint32_t Tick(int bar, int step) const;
    // The chord under a bar of a section.
    Chord ChordAt(const Section& section, int barInSection) const;
    // The first chord after a bar of a section, across section boundaries.
    Chord NextChord(const Section& section, int barInSection) const;
    // A MIDI key for a scale degree counted from the tonic of the lead's register, in a key `shift`
    // semitones above the home key.
    int Pitch(int degree, int shift = 0) const;
    // The key of a scale degree's pitch class moved by octaves into [low, low + 12).
    int PitchInWindow(int degree, int low, int shift = 0) const;
    // Small, repeatable differences in loudness so the parts do not sound mechanical.
    int Humanize(int velocity);
    // A repeatable choice from 0 to below `count`, from the same stream.
    int Random(int count);

private:
    int Cadence() const;
    int Substitute(int root) const;
    bool PerfectFifth(int root) const;
    const music::Theme& theme_;
    std::vector<Section> form_;
    uint32_t random_;
};

// Each writes one part of the whole piece into its track.
void WriteLeadAndCounter(Score& score, midi::Track& lead, int leadChannel, midi::Track& counter,
                         int counterChannel);
void WriteHarmony(Score& score, midi::Track& track, int channel);
void WriteBass(Score& score, midi::Track& track, int channel);
void WriteDrums(Score& score, midi::Track& track);
// Every key the harmony and the bass sound in a bar of a section.
std::vector<int> AccompanimentKeys(const Score& score, const Section& section, int bar);

// A bar's rhythm text as strikes: each letter starts a note that lasts through the holds after it.
struct Strike {
    int Step;
    int Steps;
    char Letter;
};
std::vector<Strike> Strikes(const std::string& pattern);

}  // namespace assetgen::music
