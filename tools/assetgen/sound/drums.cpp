// The drum kit on channel 10: the theme's groove, a crash to open each section, a pickup at the end of
// each phrase and a fill to close each section, none quite like the last.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "sound/score.h"

namespace assetgen::music {
namespace {
constexpr int DrumChannel = 9;
// A drummer sits a little behind the beat on the strokes between beats; the beats stay on it.
constexpr int LaidBackTicks = 8;

int Loudness(char mark) {
    switch (mark) {
        case 'X':
            return 116;
        case 'x':
            return 92;
        case 'g':
            return 52;
    }
    throw std::invalid_argument(std::string("unknown drum mark '") + mark + "'");
}

void Hit(Score& score, midi::Track& track, int bar, int step, int key, int velocity, int late = 0) {
    track.Note(score.Tick(bar, step) + static_cast<uint32_t>(late), TicksPerStep - 10, DrumChannel, key,
               score.Humanize(velocity));
}

struct Stroke {
    int FromEnd;  // sixteenths before the bar line
    int Key;
    int Velocity;
};
using Fill = std::vector<Stroke>;

// The last beat or two of a section, in turn: toms rolling down, a snare roll swelling, toms
// climbing, and stabs of kick and snare with the open hat.
const std::vector<Fill>& SectionFills() {
    static const std::vector<Fill> fills = {
        {{4, drum::HighTom, 84}, {4, drum::Snare, 70}, {3, drum::MidTom, 92}, {2, drum::LowTom, 100},
         {2, drum::Snare, 90}, {1, drum::FloorTom, 108}},
        {{8, drum::Snare, 52}, {7, drum::Snare, 58}, {6, drum::Snare, 64}, {5, drum::Snare, 70},
         {4, drum::Snare, 76}, {3, drum::Snare, 84}, {2, drum::Snare, 92}, {1, drum::Snare, 100},
         {1, drum::Kick, 96}},
        {{4, drum::FloorTom, 96}, {3, drum::LowTom, 90}, {2, drum::MidTom, 94}, {1, drum::HighTom, 100},
         {1, drum::Snare, 84}},
        {{6, drum::Kick, 96}, {6, drum::Snare, 96}, {4, drum::Kick, 90}, {3, drum::Snare, 52},
         {2, drum::Snare, 100}, {2, drum::OpenHat, 80}, {1, drum::Snare, 60}},
    };
    return fills;
}

// The end of a phrase inside a section: a ghosted snare pickup, or an open hat lifting into the next
// bar, alternately.
const std::vector<Fill>& PhrasePickups() {
    static const std::vector<Fill> pickups = {
        {{3, drum::Snare, 48}, {1, drum::Snare, 78}},
        {{2, drum::OpenHat, 72}, {1, drum::Kick, 84}},
    };
    return pickups;
}

// The light groove's section end: two soft tom strokes.
const Fill LightFill = {{2, drum::LowTom, 70}, {1, drum::FloorTom, 78}};

int StepsOf(const Fill& fill) {
    int steps = 0;
    for (const Stroke& stroke : fill) steps = std::max(steps, stroke.FromEnd);
    return steps;
}

// The bridge moves the time from the hi-hat to the ride cymbal, or from the ride to the hat, so it
// sounds a room apart from the verse.
int KeyIn(const Section& section, int key) {
    if (section.Chords != Tune::Bridge) return key;
    if (key == drum::ClosedHat) return drum::Ride;
    if (key == drum::Ride) return drum::ClosedHat;
    return key;
}
}  // namespace

void WriteDrums(Score& score, midi::Track& track) {
    const Theme& theme = score.Character();
    const int stepsPerBar = score.StepsPerBar();
    for (const DrumLine& line : theme.Drums)
        if (static_cast<int>(line.Pattern.size()) != stepsPerBar)
            throw std::invalid_argument("drum pattern '" + line.Pattern + "' is not one bar long");
    size_t fills = 0, pickups = 0;
    for (const Section& section : score.Form()) {
        if (section.Drums == 0) continue;
        if (section.FirstBar > 0) {
            Hit(score, track, section.FirstBar, 0, drum::Crash, 104);
            Hit(score, track, section.FirstBar, 0, drum::Kick, 104);
        }
        if (section.Ending) continue;
        const bool full = section.Drums == 2;
        for (int bar = 0; bar < section.Bars; ++bar) {
            const int absoluteBar = section.FirstBar + bar;
            const Fill* fill = nullptr;
            if (bar == section.Bars - 1)
                fill = full ? &SectionFills()[fills++ % SectionFills().size()] : &LightFill;
            else if (full && bar % 4 == 3)
                fill = &PhrasePickups()[pickups++ % PhrasePickups().size()];
            const int grooveSteps = stepsPerBar - (fill ? StepsOf(*fill) : 0);
            for (const DrumLine& line : theme.Drums) {
                if (!full && !line.InLightGroove) continue;
                for (const Strike& strike : Strikes(line.Pattern)) {
                    if (strike.Step >= grooveSteps) continue;
                    // The section's opening kick stands for the low drums there, which stacked would peak.
                    const bool low = line.Key == drum::Kick || line.Key == drum::FloorTom;
                    if (strike.Step == 0 && bar == 0 && section.FirstBar > 0 && low) continue;
                    const bool onBeat = strike.Letter == 'X' || strike.Step % 4 == 0;
                    const int late = onBeat ? 0 : score.Random(LaidBackTicks);
                    Hit(score, track, absoluteBar, strike.Step, KeyIn(section, line.Key), Loudness(strike.Letter),
                        late);
                }
            }
            if (!fill) continue;
            for (const Stroke& stroke : *fill)
                Hit(score, track, absoluteBar, stepsPerBar - stroke.FromEnd, stroke.Key, stroke.Velocity);
        }
    }
}

}  // namespace assetgen::music
