// The harmony and the bass: both follow the chord of each bar on the theme's own rhythms.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "sound/score.h"

namespace assetgen::music {
namespace {
constexpr int HarmonyLowKey = 55;  // G3: close chords sit in the octave above
constexpr int GuitarLowKey = 40;   // E2: the lowest string of a guitar
constexpr int BassLowKey = 36;     // C2
// A voiced chord keeps its lowest note in this range, so following the last chord never drifts off.
constexpr int VoicingLowest = 52, VoicingHighest = 62;

std::vector<Strike> BarRhythm(const Score& score, const std::string& pattern) {
    if (static_cast<int>(pattern.size()) != score.StepsPerBar())
        throw std::invalid_argument("rhythm '" + pattern + "' is not one bar long");
    return Strikes(pattern);
}

// The loud bridges and episodes drive harder in the bass; the verses and the hushed parts keep the
// plain line.
const std::string& BassLineOf(const Score& score, const Section& section) {
    const Theme& theme = score.Character();
    const bool busy = section.Chords != Tune::Verse && section.Drums == 2 && !theme.BridgeBassLine.empty();
    return busy ? theme.BridgeBassLine : theme.BassLine;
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

// The next inversion up: the lowest note moves to the top.
std::vector<int> InversionAbove(std::vector<int> keys) {
    keys.push_back(keys.front() + 12);
    keys.erase(keys.begin());
    return keys;
}

int Distance(const std::vector<int>& a, const std::vector<int>& b) {
    int distance = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) distance += std::abs(a[i] - b[i]);
    return distance;
}

// The inversion of a chord whose voices move least from the chord before, so the harmony glides from
// chord to chord instead of jumping as a block.
std::vector<int> VoiceLed(const std::vector<int>& keys, const std::vector<int>& previous) {
    if (previous.size() != keys.size()) return keys;
    std::vector<int> best = keys, candidate = keys;
    for (int octave : {-12, 0}) {
        candidate = keys;
        for (int& key : candidate) key += octave;
        for (size_t i = 0; i <= keys.size(); ++i, candidate = InversionAbove(candidate)) {
            if (candidate.front() < VoicingLowest || candidate.front() > VoicingHighest) continue;
            if (Distance(candidate, previous) < Distance(best, previous)) best = candidate;
        }
    }
    return best;
}

// Broken chords, in an order of the section's own: verses run up and back down (1 3 5 8 5 3), bridges
// fall from the top, and episodes rock between the root and the upper notes.
std::vector<int> ArpeggioCycle(const std::vector<int>& keys, Tune tune) {
    std::vector<int> cycle;
    const int top = keys.front() + 12;
    switch (tune) {
        case Tune::Bridge:
            cycle.push_back(top);
            for (size_t i = keys.size(); i-- > 0;) cycle.push_back(keys[i]);
            for (size_t i = 1; i + 1 < keys.size(); ++i) cycle.push_back(keys[i]);
            return cycle;
        case Tune::Episode:
            for (size_t i = 1; i < keys.size(); ++i) cycle.insert(cycle.end(), {keys.front(), keys[i]});
            cycle.insert(cycle.end(), {keys.front(), top});
            return cycle;
        default:
            cycle = keys;
            cycle.push_back(top);
            for (size_t i = keys.size() - 1; i > 0; --i) cycle.push_back(keys[i]);
            return cycle;
    }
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
        case 'u':
            return key + score.Pitch(root + 1) - score.Pitch(root);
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

// In the full sections a chord held through a whole bar gains a voice above it at the half bar, the
// root and the next chord tone an octave up in turn, so the held strings rise and fall instead of
// standing still. The hushed sections keep the plain chord: the high strings there sound wide and
// thin on one speaker.
void MoveTopVoice(Score& score, midi::Track& track, int channel, const Section& section, int bar,
                  const std::vector<int>& keys, int velocity) {
    const int half = score.StepsPerBar() / 2;
    const uint32_t start = score.Tick(section.FirstBar + bar, half);
    const uint32_t end = score.Tick(section.FirstBar + bar + 1, 0) - 15;
    const std::vector<int> moved = InversionAbove(keys);
    const int key = bar % 2 == 1 ? moved.back() : keys[keys.size() - 2] + 12;
    track.Note(start, end - start, channel, key, score.Humanize(velocity - 8));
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
    for (const Strike& strike : BarRhythm(score, BassLineOf(score, section)))
        keys.push_back(BassKey(score, chord, next, strike.Letter));
    return keys;
}

void WriteHarmony(Score& score, midi::Track& track, int channel) {
    const Theme& theme = score.Character();
    const std::vector<Strike> rhythm = BarRhythm(score, theme.HarmonyRhythm);
    const bool held = rhythm.size() == 1 && rhythm.front().Steps == score.StepsPerBar();
    const int loudness = theme.Style == Accompaniment::PowerChords ? 86 : 70;
    std::vector<int> previous;
    for (const Section& section : score.Form()) {
        const int quiet = section.Drums < 2 ? -10 : 0;
        if (section.Ending) {
            const uint32_t start = score.Tick(section.FirstBar, 0);
            const uint32_t length = score.Tick(section.FirstBar + section.Bars, 0) - start - 30;
            for (int key : VoiceLed(ChordKeys(score, score.ChordAt(section, 0)), previous))
                track.Note(start, length, channel, key, score.Humanize(loudness));
            continue;
        }
        for (int bar = 0; bar < section.Bars; ++bar) {
            std::vector<int> keys = ChordKeys(score, score.ChordAt(section, bar));
            if (theme.Style != Accompaniment::PowerChords) keys = VoiceLed(keys, previous);
            previous = keys;
            const std::vector<int> cycle = ArpeggioCycle(keys, section.Chords);
            size_t next = 0;
            for (size_t i = 0; i < rhythm.size(); ++i) {
                const Strike& strike = rhythm[i];
                const uint32_t start = score.Tick(section.FirstBar + bar, strike.Step);
                const int length = Length(score, section, bar, strike);
                const int velocity = loudness + quiet + (strike.Step == 0 ? 10 : 0);
                if (theme.Style == Accompaniment::Arpeggio) {
                    track.Note(start, static_cast<uint32_t>(length), channel, cycle[next++ % cycle.size()],
                               score.Humanize(velocity));
                    continue;
                }
                // Chords struck again in a bar take the next inversion up every other time, so the
                // top of the harmony moves while its notes stay the same.
                const std::vector<int>& struck =
                    theme.Style == Accompaniment::Chords && i % 2 == 1 ? InversionAbove(keys) : keys;
                for (int key : struck)
                    track.Note(start, static_cast<uint32_t>(length), channel, key, score.Humanize(velocity));
            }
            if (held && theme.Style == Accompaniment::Chords && section.Drums == 2)
                MoveTopVoice(score, track, channel, section, bar, keys, loudness + quiet);
        }
    }
}

void WriteBass(Score& score, midi::Track& track, int channel) {
    for (const Section& section : score.Form()) {
        if (section.Ending) {
            const uint32_t start = score.Tick(section.FirstBar, 0);
            const uint32_t length = score.Tick(section.FirstBar + section.Bars, 0) - start - 30;
            track.Note(start, length, channel, score.PitchInWindow(0, BassLowKey, section.Shift),
                       score.Humanize(104));
            continue;
        }
        const std::vector<Strike> rhythm = BarRhythm(score, BassLineOf(score, section));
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
