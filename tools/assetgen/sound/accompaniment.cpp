// The harmony and the bass: both follow the chord of each bar on the theme's own rhythms.
#include <algorithm>
#include <stdexcept>

#include "sound/score.h"

namespace assetgen::music {
namespace {
constexpr int HarmonyLowKey = 55;  // G3: close chords sit in the octave above
constexpr int GuitarLowKey = 40;   // E2: the lowest string of a guitar
constexpr int BassLowKey = 36;     // C2

std::vector<Strike> BarRhythm(const Score& score, const std::string& pattern) {
    if (static_cast<int>(pattern.size()) != score.StepsPerBar())
        throw std::invalid_argument("rhythm '" + pattern + "' is not one bar long");
    return Strikes(pattern);
}

std::vector<int> ChordKeys(const Score& score, Chord chord) {
    const Theme& theme = score.Character();
    if (theme.Style == Accompaniment::PowerChords) {
        const int key = score.PitchInWindow(chord.Root, GuitarLowKey, chord.Shift);
        return {key, key + 7, key + 12};
    }
    std::vector<int> keys;
    for (int above : {0, 2, 4}) keys.push_back(score.PitchInWindow(chord.Root + above, HarmonyLowKey, chord.Shift));
    if (theme.Sevenths) keys.push_back(score.PitchInWindow(chord.Root + 6, HarmonyLowKey, chord.Shift));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Broken chords run up and back down: 1 3 5 8 5 3, and so on.
std::vector<int> ArpeggioCycle(const std::vector<int>& keys) {
    std::vector<int> cycle = keys;
    cycle.push_back(keys.front() + 12);
    for (size_t i = keys.size() - 1; i > 0; --i) cycle.push_back(keys[i]);
    return cycle;
}

int Length(const Score& score, const Section& section, int bar, const Strike& strike) {
    const int step = bar * score.StepsPerBar() + strike.Step;
    return static_cast<int>(score.Tick(section.FirstBar, step + strike.Steps) -
                            score.Tick(section.FirstBar, step)) -
           15;
}

int BassKey(const Score& score, Chord chord, Chord nextChord, char letter) {
    const int root = chord.Root;
    const int key = score.PitchInWindow(root, BassLowKey, chord.Shift);
    switch (letter) {
        case 'r':
            return key;
        case 't':
            return key + score.Pitch(root + 2) - score.Pitch(root);
        case 'f':
            return key + score.Pitch(root + 4) - score.Pitch(root);
        case 'o':
            return key + 12;
        case 'a': {
            // A chromatic step into the next chord, from below when the line climbs.
            const int next = score.PitchInWindow(nextChord.Root, BassLowKey, nextChord.Shift);
            if (next == key) return key + 2;
            return next > key ? next - 1 : next + 1;
        }
    }
    throw std::invalid_argument(std::string("unknown bass letter '") + letter + "'");
}
}  // namespace

std::vector<int> AccompanimentKeys(const Score& score, const Section& section, int bar) {
    const Chord chord = score.ChordAt(section, bar);
    std::vector<int> keys = ChordKeys(score, chord);
    if (section.Ending) {
        keys.push_back(score.PitchInWindow(0, BassLowKey, chord.Shift));
        return keys;
    }
    const Chord next = score.NextChord(section, bar);
    for (const Strike& strike : BarRhythm(score, score.Character().BassLine))
        keys.push_back(BassKey(score, chord, next, strike.Letter));
    return keys;
}

void WriteHarmony(Score& score, midi::Track& track, int channel) {
    const Theme& theme = score.Character();
    const std::vector<Strike> rhythm = BarRhythm(score, theme.HarmonyRhythm);
    const int loudness = theme.Style == Accompaniment::PowerChords ? 86 : 70;
    for (const Section& section : score.Form()) {
        const int quiet = section.Drums < 2 ? -10 : 0;
        if (section.Ending) {
            const uint32_t start = score.Tick(section.FirstBar, 0);
            const uint32_t length = score.Tick(section.FirstBar + section.Bars, 0) - start - 30;
            for (int key : ChordKeys(score, score.ChordAt(section, 0)))
                track.Note(start, length, channel, key, score.Humanize(loudness));
            continue;
        }
        for (int bar = 0; bar < section.Bars; ++bar) {
            const std::vector<int> keys = ChordKeys(score, score.ChordAt(section, bar));
            const std::vector<int> cycle = ArpeggioCycle(keys);
            size_t next = 0;
            for (const Strike& strike : rhythm) {
                const uint32_t start = score.Tick(section.FirstBar + bar, strike.Step);
                const int length = Length(score, section, bar, strike);
                const int velocity = loudness + quiet + (strike.Step == 0 ? 10 : 0);
                if (theme.Style == Accompaniment::Arpeggio) {
                    track.Note(start, static_cast<uint32_t>(length), channel, cycle[next++ % cycle.size()],
                               score.Humanize(velocity));
                } else {
                    for (int key : keys)
                        track.Note(start, static_cast<uint32_t>(length), channel, key,
                                   score.Humanize(velocity));
                }
            }
        }
    }
}

void WriteBass(Score& score, midi::Track& track, int channel) {
    const std::vector<Strike> rhythm = BarRhythm(score, score.Character().BassLine);
    for (const Section& section : score.Form()) {
        if (section.Ending) {
            const uint32_t start = score.Tick(section.FirstBar, 0);
            const uint32_t length = score.Tick(section.FirstBar + section.Bars, 0) - start - 30;
            track.Note(start, length, channel, score.PitchInWindow(0, BassLowKey, section.Shift),
                       score.Humanize(104));
            continue;
        }
        for (int bar = 0; bar < section.Bars; ++bar) {
            const Chord chord = score.ChordAt(section, bar);
            const Chord next = score.NextChord(section, bar);
            for (const Strike& strike : rhythm) {
                track.Note(score.Tick(section.FirstBar + bar, strike.Step),
                           static_cast<uint32_t>(Length(score, section, bar, strike)), channel,
                           BassKey(score, chord, next, strike.Letter),
                           score.Humanize(strike.Step == 0 ? 106 : 96));
            }
        }
    }
}

}  // namespace assetgen::music
