#include "sound/score.h"

#include <stdexcept>

namespace assetgen::music {
namespace {
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int Modulo(int a, int b) {
    return a - b * FloorDiv(a, b);
}

// Full kit, light groove or no drums.
constexpr int Full = 2, Light = 1, NoDrums = 0;
// Loudness of a section, as expression: about -10 dB, -5 dB and full.
constexpr int Soft = 72, Medium = 100, Loud = 127;

constexpr Tune V = Tune::Verse, B = Tune::Bridge, C = Tune::Episode, None = Tune::None;
// The last verse and the ending lift a whole tone.
constexpr int Lift = 2;

// Intro, the verse twice, the bridge, a quiet break, the verse up high, the bridge again, the last
// verse and a closing chord.
std::vector<Section> SongForm() {
    return {
        {"intro", 0, 4, V, 0, 0, None, false, false, false, Light, false, Medium},
        {"A verse", 0, 8, V, 0, 0, V, false, false, false, Full, false, Medium},
        {"A verse with harmony", 0, 8, V, 1, 0, V, false, true, false, Full, false, Loud},
        {"B bridge", 0, 8, B, 0, 0, B, false, false, false, Full, false, Loud},
        {"quiet break", 0, 8, C, 0, 0, None, false, false, true, NoDrums, false, Soft},
        {"A verse up high", 0, 8, V, 2, 0, V, true, true, false, Full, false, Loud},
        {"B bridge with harmony", 0, 8, B, 1, 0, B, false, true, false, Full, false, Loud},
        {"A last verse", 0, 8, V, 3, Lift, V, false, true, false, Full, false, Medium},
        {"ending", 0, 2, V, 0, Lift, None, false, false, false, Full, true, Loud},
    };
}

// The verse comes back between two contrasting episodes; the second, C, is hushed.
std::vector<Section> RondoForm() {
    return {
        {"intro", 0, 2, V, 0, 0, None, false, false, false, Light, false, Medium},
        {"A verse", 0, 8, V, 0, 0, V, false, false, false, Full, false, Medium},
        {"B bridge", 0, 8, B, 0, 0, B, false, true, false, Full, false, Loud},
        {"A verse with harmony", 0, 8, V, 1, 0, V, false, true, false, Full, false, Loud},
        {"C episode", 0, 8, C, 0, 0, C, false, false, false, NoDrums, false, Soft},
        {"A verse up high", 0, 8, V, 2, 0, V, true, true, false, Full, false, Loud},
        {"B bridge with harmony", 0, 8, B, 1, 0, B, true, true, false, Full, false, Loud},
        {"A last verse", 0, 8, V, 3, Lift, V, false, false, false, Full, false, Medium},
        {"ending", 0, 2, V, 0, Lift, None, false, false, false, Full, true, Loud},
    };
}

// Grows from a hush to a climax up high, falls back to a break and closes on the bridge, lifted.
std::vector<Section> BuildForm() {
    return {
        {"intro", 0, 4, C, 0, 0, None, false, false, false, NoDrums, false, Soft},
        {"A verse, hushed", 0, 8, V, 0, 0, V, false, false, false, Light, false, Soft},
        {"A verse", 0, 8, V, 1, 0, V, false, true, false, Full, false, Medium},
        {"B bridge", 0, 8, B, 0, 0, B, false, true, false, Full, false, Loud},
        {"A verse up high", 0, 8, V, 2, 0, V, true, true, false, Full, false, Loud},
        {"quiet break", 0, 8, C, 1, 0, None, false, false, true, Light, false, Soft},
        {"B bridge up high", 0, 8, B, 1, Lift, B, true, true, false, Full, false, Loud},
        {"ending", 0, 2, V, 0, Lift, None, false, false, false, Full, true, Loud},
    };
}

std::vector<Section> MakeForm(Form form) {
    std::vector<Section> sections = form == Form::Song    ? SongForm()
                                    : form == Form::Rondo ? RondoForm()
                                                          : BuildForm();
    int bar = 0;
    for (Section& section : sections) {
        section.FirstBar = bar;
        bar += section.Bars;
    }
    return sections;
}
}  // namespace

Score::Score(const music::Theme& theme)
    : theme_(theme), form_(MakeForm(theme.Shape)), random_(static_cast<uint32_t>(theme.Code)) {}

int Score::TotalBars() const {
    return form_.back().FirstBar + form_.back().Bars;
}

double Score::Seconds() const {
    return static_cast<double>(TotalBars() * theme_.BeatsPerBar) * 60.0 / theme_.Tempo;
}

uint32_t Score::Tick(int bar, int step) const {
    const int absolute = bar * StepsPerBar() + step;
    int swing = 0;
    if (absolute % 4 == 2) swing = theme_.SwingTicks;
    if (absolute % 4 == 3) swing = theme_.SwingTicks / 2;
    return static_cast<uint32_t>(absolute * TicksPerStep + swing);
}

bool Score::PerfectFifth(int root) const {
    return Modulo(Pitch(root + 4) - Pitch(root), 12) == 7;
}

// The chord that leads home: the dominant, or where the mode's dominant is diminished (phrygian),
// the chord a semitone above the tonic.
int Score::Cadence() const {
    return PerfectFifth(4) ? 4 : 1;
}

// A chord a third away shares two notes with the one it replaces; below first, then above, and
// never one whose fifth is diminished or augmented.
int Score::Substitute(int root) const {
    for (int other : {root + 5, root + 2})
        if (PerfectFifth(Modulo(other, 7))) return Modulo(other, 7);
    return root;
}

Chord Score::ChordAt(const Section& section, int barInSection) const {
    if (section.Ending) return {0, section.Shift};
    const auto& chords = section.Chords == Tune::Bridge    ? theme_.BridgeChords
                         : section.Chords == Tune::Episode ? theme_.EpisodeChords
                                                           : theme_.VerseChords;
    const int bar = barInSection % static_cast<int>(chords.size());
    int root = chords[static_cast<size_t>(bar)];
    // The second half of a phrase answers the first with another chord in its third bar; a variation
    // changes the chord of its own bar in both halves, and where that is the third bar, swaps them.
    const bool answer = barInSection >= static_cast<int>(chords.size()) && bar == 2;
    if (answer != (section.Variation == bar)) root = Substitute(root);
    if (barInSection == section.Bars - 1) {
        // The last bar leads into the next section, in its key when it lifts.
        const Chord next = NextChord(section, barInSection);
        if (next.Root == 0) return {Cadence(), next.Shift};
    }
    return {root, section.Shift};
}

Chord Score::NextChord(const Section& section, int barInSection) const {
    if (barInSection + 1 < section.Bars) return ChordAt(section, barInSection + 1);
    for (const Section& next : form_)
        if (next.FirstBar == section.FirstBar + section.Bars) return ChordAt(next, 0);
    return {0, section.Shift};
}

int Score::Pitch(int degree, int shift) const {
    return theme_.Tonic + shift + 12 * FloorDiv(degree, 7) + theme_.Mode[static_cast<size_t>(Modulo(degree, 7))];
}

int Score::PitchInWindow(int degree, int low, int shift) const {
    const int pitch = Pitch(degree, shift);
    return low + Modulo(pitch - low, 12);
}

int Score::Humanize(int velocity) {
    return velocity + Random(9) - 4;
}

int Score::Random(int count) {
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<int>((random_ >> 24) % static_cast<uint32_t>(count));
}

std::vector<Strike> Strikes(const std::string& pattern) {
    std::vector<Strike> strikes;
    bool sounding = false;
    for (int step = 0; step < static_cast<int>(pattern.size()); ++step) {
        const char c = pattern[static_cast<size_t>(step)];
        if (c == '.') {
            sounding = false;
        } else if (c == '-') {
            if (!sounding) throw std::invalid_argument("rhythm '" + pattern + "' holds a silence");
            ++strikes.back().Steps;
        } else {
            strikes.push_back({step, 1, c});
            sounding = true;
        }
    }
    return strikes;
}

}  // namespace assetgen::music
