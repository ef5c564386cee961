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

// Intro, the verse twice, the bridge, a quiet break, the verse varied, the bridge again, the last
// verse and a closing chord.
std::vector<Section> MakeForm() {
    std::vector<Section> form = {
        {"Intro", 0, 4, false, Tune::None, false, false, false, 1, false},
        {"Verse", 0, 8, false, Tune::Verse, false, false, false, 2, false},
        {"Verse with harmony", 0, 8, false, Tune::Verse, false, true, false, 2, false},
        {"Bridge", 0, 8, true, Tune::Bridge, false, false, false, 2, false},
        {"Break", 0, 4, false, Tune::None, false, false, true, 1, false},
        {"Verse up high", 0, 8, false, Tune::Verse, true, true, false, 2, false},
        {"Bridge with harmony", 0, 8, true, Tune::Bridge, false, true, false, 2, false},
        {"Last verse", 0, 8, false, Tune::Verse, false, true, false, 2, false},
        {"Ending", 0, 2, false, Tune::None, false, false, false, 2, true},
    };
    int bar = 0;
    for (Section& section : form) {
        section.FirstBar = bar;
        bar += section.Bars;
    }
    return form;
}
}  // namespace

Score::Score(const music::Theme& theme)
    : theme_(theme), form_(MakeForm()), random_(static_cast<uint32_t>(theme.Code)) {}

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

int Score::ChordRoot(const Section& section, int barInSection) const {
    if (section.Ending) return 0;
    const auto& chords = section.BridgeChords ? theme_.BridgeChords : theme_.VerseChords;
    return chords[static_cast<size_t>(barInSection) % chords.size()];
}

int Score::Pitch(int degree) const {
    return theme_.Tonic + 12 * FloorDiv(degree, 7) + theme_.Mode[static_cast<size_t>(Modulo(degree, 7))];
}

int Score::PitchInWindow(int degree, int low) const {
    const int pitch = Pitch(degree);
    return low + Modulo(pitch - low, 12);
}

int Score::Humanize(int velocity) {
    random_ = random_ * 1664525u + 1013904223u;
    return velocity + static_cast<int>((random_ >> 24) % 9) - 4;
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
