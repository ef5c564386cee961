// The drum kit on channel 10: the theme's groove, a crash to open each section and a fill to close it.
#include <stdexcept>

#include "sound/score.h"

namespace assetgen::music {
namespace {
constexpr int DrumChannel = 9;
constexpr int FillToms[] = {drum::HighTom, drum::MidTom, drum::LowTom, drum::FloorTom};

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

void Hit(Score& score, midi::Track& track, int bar, int step, int key, int velocity) {
    track.Note(score.Tick(bar, step), TicksPerStep - 10, DrumChannel, key, score.Humanize(velocity));
}
}  // namespace

void WriteDrums(Score& score, midi::Track& track) {
    const Theme& theme = score.Character();
    const int stepsPerBar = score.StepsPerBar();
    for (const DrumLine& line : theme.Drums)
        if (static_cast<int>(line.Pattern.size()) != stepsPerBar)
            throw std::invalid_argument("drum pattern '" + line.Pattern + "' is not one bar long");
    for (const Section& section : score.Form()) {
        if (section.Drums == 0) continue;
        if (section.FirstBar > 0) {
            Hit(score, track, section.FirstBar, 0, drum::Crash, 104);
            Hit(score, track, section.FirstBar, 0, drum::Kick, 104);
        }
        if (section.Ending) continue;
        for (int bar = 0; bar < section.Bars; ++bar) {
            const int absoluteBar = section.FirstBar + bar;
            // The last beat of a section is a tom fill rolling down into the next.
            const bool fill = bar == section.Bars - 1;
            const int grooveSteps = fill ? stepsPerBar - 4 : stepsPerBar;
            for (const DrumLine& line : theme.Drums) {
                if (section.Drums < 2 && !line.InLightGroove) continue;
                for (const Strike& strike : Strikes(line.Pattern)) {
                    if (strike.Step >= grooveSteps) continue;
                    // The section's opening kick stands for the low drums there, which stacked would peak.
                    const bool low = line.Key == drum::Kick || line.Key == drum::FloorTom;
                    if (strike.Step == 0 && bar == 0 && section.FirstBar > 0 && low) continue;
                    Hit(score, track, absoluteBar, strike.Step, line.Key, Loudness(strike.Letter));
                }
            }
            if (!fill) continue;
            for (int i = 0; i < 4; ++i) {
                Hit(score, track, absoluteBar, grooveSteps + i, FillToms[i], 84 + 8 * i);
                if (i % 2 == 0) Hit(score, track, absoluteBar, grooveSteps + i, drum::Snare, 70 + 10 * i);
            }
        }
    }
}

}  // namespace assetgen::music
