// The tune and the counter part that answers or harmonizes it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "sound/score.h"

namespace assetgen::music {
namespace {
struct TuneNote {
    int Step;  // from the start of the section
    int Steps;
    int Degree;  // above the root of the chord under the note, or Rest
};

int Modulo(int a, int b) {
    return ((a % b) + b) % b;
}
bool IsChordTone(int degreeAboveRoot) {
    const int inOctave = Modulo(degreeAboveRoot, 7);
    return inOctave == 0 || inOctave == 2 || inOctave == 4;
}

std::vector<TuneNote> Lay(const std::vector<const Motif*>& phrases, int stepsPerBar) {
    std::vector<TuneNote> notes;
    int step = 0;
    for (const Motif* phrase : phrases) {
        int length = 0;
        for (const MotifNote& note : *phrase) {
            notes.push_back({step + length, note.Steps, note.Degree});
            length += note.Steps;
        }
        if (length != 2 * stepsPerBar) throw std::invalid_argument("a motif must fill exactly two bars");
        step += length;
    }
    return notes;
}

// A bar opens on a chord tone, so the tune always agrees with the harmony where it is heard most.
void LandOnChordTones(std::vector<TuneNote>& notes, int stepsPerBar) {
    for (TuneNote& note : notes) {
        if (note.Degree == Rest || note.Step % stepsPerBar != 0) continue;
        while (!IsChordTone(note.Degree)) note.Degree += Modulo(note.Degree, 7) == 6 ? 1 : -1;
    }
}

// Long notes become turns (the note, the step above, the note again) to liven up a repeat.
std::vector<TuneNote> AddTurns(const std::vector<TuneNote>& notes) {
    std::vector<TuneNote> turned;
    for (const TuneNote& note : notes) {
        if (note.Degree == Rest || note.Steps < 4 || note.Steps % 2) {
            turned.push_back(note);
            continue;
        }
        const int half = note.Steps / 2, quarter = note.Steps / 4;
        turned.push_back({note.Step, half, note.Degree});
        turned.push_back({note.Step + half, quarter, note.Degree + 1});
        turned.push_back({note.Step + half + quarter, note.Steps - half - quarter, note.Degree});
    }
    return turned;
}

// A leap is filled: the note before it gives its second half to the step next to where the leap lands.
std::vector<TuneNote> AddPassingNotes(const std::vector<TuneNote>& notes) {
    std::vector<TuneNote> filled;
    for (size_t i = 0; i < notes.size(); ++i) {
        const TuneNote& note = notes[i];
        const bool leap = i + 1 < notes.size() && note.Degree != Rest && notes[i + 1].Degree != Rest &&
                          std::abs(notes[i + 1].Degree - note.Degree) >= 2;
        if (!leap || note.Steps < 2 || note.Steps % 2) {
            filled.push_back(note);
            continue;
        }
        const int toward = notes[i + 1].Degree > note.Degree ? -1 : 1;
        filled.push_back({note.Step, note.Steps / 2, note.Degree});
        filled.push_back({note.Step + note.Steps / 2, note.Steps / 2, notes[i + 1].Degree + toward});
    }
    return filled;
}

// Quarter notes turn dotted: three sixteenths, then a quick lower neighbour.
std::vector<TuneNote> DotWithNeighbours(const std::vector<TuneNote>& notes) {
    std::vector<TuneNote> dotted;
    for (const TuneNote& note : notes) {
        if (note.Degree == Rest || note.Steps != 4) {
            dotted.push_back(note);
            continue;
        }
        dotted.push_back({note.Step, 3, note.Degree});
        dotted.push_back({note.Step + 3, 1, note.Degree - 1});
    }
    return dotted;
}

// The figure sung a step higher, as a sequence does.
std::vector<TuneNote> StepUp(std::vector<TuneNote> notes) {
    for (TuneNote& note : notes)
        if (note.Degree != Rest) ++note.Degree;
    return notes;
}

// Each note on a half bar comes a sixteenth early, taken from the note before it.
std::vector<TuneNote> Anticipate(std::vector<TuneNote> notes, int stepsPerBar) {
    for (size_t i = 1; i < notes.size(); ++i) {
        if (notes[i].Step % (stepsPerBar / 2) != 0 || notes[i - 1].Steps < 2) continue;
        --notes[i - 1].Steps;
        --notes[i].Step;
        ++notes[i].Steps;
    }
    return notes;
}

constexpr int Variations = 6;

// One of the ways a returning half of a tune is varied, so no half comes back quite the same.
std::vector<TuneNote> Varied(const std::vector<TuneNote>& notes, int variation, int stepsPerBar) {
    switch (variation % Variations) {
        case 1:
            return AddTurns(notes);
        case 2:
            return AddPassingNotes(notes);
        case 3:
            return DotWithNeighbours(notes);
        case 4:
            return StepUp(notes);
        case 5:
            return Anticipate(notes, stepsPerBar);
    }
    return notes;
}

// The halves of a tune varied in turn: `first` for its first half, the next variation for its second.
std::vector<TuneNote> VaryHalves(const std::vector<TuneNote>& notes, int first, int stepsPerBar) {
    const int halfway = 4 * stepsPerBar;
    std::vector<TuneNote> front, back;
    for (const TuneNote& note : notes) (note.Step < halfway ? front : back).push_back(note);
    std::vector<TuneNote> varied = Varied(front, first, stepsPerBar);
    const std::vector<TuneNote> second = Varied(back, first + 1, stepsPerBar);
    varied.insert(varied.end(), second.begin(), second.end());
    return varied;
}

std::vector<TuneNote> TuneOf(const Theme& theme, Tune tune, int stepsPerBar) {
    switch (tune) {
        case Tune::Verse:
            return Lay({&theme.Call, &theme.Answer, &theme.Call, &theme.Answer}, stepsPerBar);
        case Tune::Bridge:
            return Lay({&theme.Bridge, &theme.Bridge, &theme.Call, &theme.Answer}, stepsPerBar);
        case Tune::Episode:
            return Lay({&theme.Answer, &theme.Bridge, &theme.Call, &theme.Answer}, stepsPerBar);
        case Tune::None:
            break;
    }
    return {};
}

// Keeps a line where it was: each bar's notes go to the octave nearest the last note heard, so the
// motif keeps its shape while the chords move under it, and no bar leaves the singable range.
class Line {
public:
    explicit Line(int startDegree) : last_(startDegree) {}

    // Degrees counted from the tonic; Rest stays Rest.
    std::vector<int> Place(const Score& score, const Section& section, const std::vector<TuneNote>& notes) {
        std::vector<int> placed(notes.size(), Rest);
        for (size_t first = 0; first < notes.size();) {
            const int bar = notes[first].Step / score.StepsPerBar();
            size_t end = first;
            int lowest = Rest, highest = -Rest, opening = Rest;
            for (; end < notes.size() && notes[end].Step / score.StepsPerBar() == bar; ++end) {
                const int degree = notes[end].Degree;
                if (degree == Rest) continue;
                if (opening == Rest) opening = degree;
                lowest = std::min(lowest, degree);
                highest = std::max(highest, degree);
            }
            if (opening != Rest) {
                const int base = BaseFor(score.ChordAt(section, bar).Root, opening, lowest, highest);
                for (size_t i = first; i < end; ++i) {
                    if (notes[i].Degree == Rest) continue;
                    placed[i] = base + notes[i].Degree;
                    last_ = placed[i];
                }
            }
            first = end;
        }
        return placed;
    }
    int Last() const { return last_; }

private:
    static constexpr int Lowest = -5, Highest = 11;  // degrees from the tonic

    int BaseFor(int root, int opening, int lowest, int highest) const {
        int best = root;
        for (int candidate : {root - 7, root + 7})
            if (std::abs(candidate + opening - last_) < std::abs(best + opening - last_)) best = candidate;
        while (best + highest > Highest && best + lowest - 7 >= Lowest) best -= 7;
        while (best + lowest < Lowest && best + highest + 7 <= Highest) best += 7;
        return best;
    }
    int last_;
};

// Under a chord tone the counter takes the next chord tone down; under a passing note, a third below.
int HarmonyBelow(int placedDegree, int degreeAboveRoot) {
    if (!IsChordTone(degreeAboveRoot)) return placedDegree - 2;
    for (int down = 2; down <= 4; ++down)
        if (IsChordTone(degreeAboveRoot - down)) return placedDegree - down;
    return placedDegree - 2;
}

// E6: above it most lead instruments turn shrill, so a tune that would climb past it stays put.
constexpr int HighestLeadKey = 88;

int HighestKey(const Score& score, const std::vector<int>& degrees) {
    int highest = 0;
    for (int degree : degrees)
        if (degree != Rest) highest = std::max(highest, score.Pitch(degree));
    return highest;
}

struct Voice {
    midi::Track& Track;
    int Channel;
    int Velocity;
};

// The key a note sounds in: its bar's, which is the next section's in the bar that leads into a lift.
int ShiftAt(const Score& score, const Section& section, int step) {
    return score.ChordAt(section, std::min(step / score.StepsPerBar(), section.Bars - 1)).Shift;
}

void Play(Score& score, Voice& voice, const Section& section, const TuneNote& note, int degree) {
    const int stepsPerBar = score.StepsPerBar();
    const uint32_t start = score.Tick(section.FirstBar, note.Step);
    const uint32_t end = score.Tick(section.FirstBar, note.Step + note.Steps);
    // Each four-bar phrase swells towards its middle and eases off at its close, as a player breathes.
    const double phrase = static_cast<double>(note.Step % (4 * stepsPerBar)) / (4 * stepsPerBar);
    int velocity = voice.Velocity + static_cast<int>(std::lround(8 * std::sin(std::numbers::pi * phrase))) - 4;
    if (note.Step % stepsPerBar == 0)
        velocity += 12;
    else if (note.Step % 4 == 0)
        velocity += 5;
    voice.Track.Note(start, end - start - (note.Steps > 1 ? 20 : 12), voice.Channel,
                     score.Pitch(degree, ShiftAt(score, section, note.Step)),
                     score.Humanize(velocity));
}
}  // namespace

// A held note a semitone from what the harmony or the bass sounds grates, so it moves to the
// nearest degree that agrees with every key under it; a note held across a bar line that no degree
// can settle stops at the line instead. Sixteenths pass too quickly to matter.
int Settle(const Score& score, const Section& section, TuneNote& note, int degree) {
    if (note.Steps < 2) return degree;
    const int stepsPerBar = score.StepsPerBar();
    const int firstBar = note.Step / stepsPerBar;
    auto keysUnder = [&](int lastStep) {
        std::vector<int> under;
        for (int bar = firstBar; bar <= lastStep / stepsPerBar; ++bar) {
            const std::vector<int> keys = AccompanimentKeys(score, section, std::min(bar, section.Bars - 1));
            under.insert(under.end(), keys.begin(), keys.end());
        }
        return under;
    };
    auto agreeing = [&](const std::vector<int>& under) {
        for (int move : {0, -1, 1, -2, 2, -3, 3}) {
            const int key = score.Pitch(degree + move, ShiftAt(score, section, note.Step));
            if (std::none_of(under.begin(), under.end(), [key](int other) {
                    const int apart = Modulo(key - other, 12);
                    return apart == 1 || apart == 11;
                }))
                return degree + move;
        }
        return Rest;
    };
    if (const int settled = agreeing(keysUnder(note.Step + note.Steps - 1)); settled != Rest) return settled;
    note.Steps = (firstBar + 1) * stepsPerBar - note.Step;
    const int settled = agreeing(keysUnder(note.Step));
    return settled != Rest ? settled : degree;
}

namespace {
// The guide line's range, in degrees from the tonic: the octave under the tune.
constexpr int GuideLowest = -7, GuideHighest = 1;

// The degree an octave or two from `degree` that lies nearest `near` inside the guide line's range.
int NearestOctave(int degree, int near) {
    int best = degree;
    for (int octave = -21; octave <= 21; octave += 7) {
        const int candidate = degree + octave;
        if (candidate < GuideLowest - 2 || candidate > GuideHighest + 2) continue;
        if (std::abs(candidate - near) < std::abs(best - near) || best < GuideLowest - 2 || best > GuideHighest + 2)
            best = candidate;
    }
    return best;
}

// Where the tune holds or rests, the counter answers with the opening of the hook, an eighth after
// the tune's note: call and response inside the verse.
bool Echo(Score& score, Voice& voice, const Section& section, int step, int span, int root, int& last) {
    const Motif& call = score.Character().Call;
    int at = step + 2, played = 0;
    for (const MotifNote& note : call) {
        if (at + note.Steps > step + span || played == 3) break;
        if (note.Degree != Rest) {
            const int degree = NearestOctave(root + note.Degree, last);
            Play(score, voice, section, TuneNote{at, note.Steps, 0}, degree);
            last = degree;
            ++played;
        }
        at += note.Steps;
    }
    return played >= 2;
}

// Under a tune sung alone, the counter part holds a slow line of chord tones, each the one nearest the
// last, so it moves by step or common tone the way a second voice leads through the changes.
void PlayGuideLine(Score& score, Voice& voice, Voice& echo, const Section& section,
                   const std::vector<TuneNote>& tune, int& last) {
    const int stepsPerBar = score.StepsPerBar();
    const int span = stepsPerBar % 8 == 0 ? stepsPerBar / 2 : stepsPerBar;
    const bool sevenths = score.Character().Sevenths;
    for (int step = 0; step < section.Bars * stepsPerBar; step += span) {
        const int root = score.ChordAt(section, step / stepsPerBar).Root;
        const auto starts = std::count_if(tune.begin(), tune.end(), [&](const TuneNote& note) {
            return note.Degree != Rest && note.Step >= step && note.Step < step + span;
        });
        if (starts <= 1 && Echo(score, echo, section, step, span, root, last)) continue;
        int best = Rest, bestCost = 0;
        for (int tone : {2, 4, 0, 6}) {
            if (tone == 6 && !sevenths) continue;
            for (int octave : {-14, -7, 0, 7}) {
                const int degree = root + tone + octave;
                if (degree < GuideLowest || degree > GuideHighest) continue;
                // Holding the same note again weighs as much as a step, so the line keeps moving.
                const int cost = degree == last ? 1 : std::abs(degree - last);
                if (best == Rest || cost < bestCost) best = degree, bestCost = cost;
            }
        }
        Play(score, voice, section, TuneNote{step, span, 0}, best);
        last = best;
    }
}
}  // namespace

void WriteLeadAndCounter(Score& score, midi::Track& lead, int leadChannel, midi::Track& counter,
                         int counterChannel) {
    const Theme& theme = score.Character();
    const int stepsPerBar = score.StepsPerBar();
    Voice leadVoice{lead, leadChannel, theme.LeadVelocity};
    Voice counterVoice{counter, counterChannel, 70};
    Voice guideVoice{counter, counterChannel, 50};
    Voice echoVoice{counter, counterChannel, 60};
    int guide = -3;
    Line leadLine(2);
    int variation = 0;
    for (const Section& section : score.Form()) {
        if (section.Ending) {
            const int tonic = std::abs(leadLine.Last()) <= std::abs(leadLine.Last() - 7) ? 0 : 7;
            const TuneNote held{0, section.Bars * stepsPerBar, 0};
            Play(score, leadVoice, section, held, tonic);
            Play(score, counterVoice, section, held, tonic - 3);
            continue;
        }
        // The counter part sings the hook where the lead is silent: in the intro, as a promise of the
        // tune, and in the quiet break, as a memory of it.
        if (section.CounterTakesTune || section.Lead == Tune::None) {
            Line counterLine(2);
            std::vector<TuneNote> tune = Lay({&theme.Call, &theme.Answer}, stepsPerBar);
            LandOnChordTones(tune, stepsPerBar);
            const std::vector<int> placed = counterLine.Place(score, section, tune);
            for (size_t i = 0; i < tune.size(); ++i)
                if (placed[i] != Rest && tune[i].Step < section.Bars * stepsPerBar)
                    Play(score, counterVoice, section, tune[i], placed[i] - 7);
        }
        if (section.Lead == Tune::None) continue;
        std::vector<TuneNote> tune =
            VaryHalves(TuneOf(theme, section.Lead, stepsPerBar), variation, stepsPerBar);
        variation += 2;
        LandOnChordTones(tune, stepsPerBar);
        if (section.LeadHigh) tune = AddTurns(tune);
        if (!section.CounterHarmony) PlayGuideLine(score, guideVoice, echoVoice, section, tune, guide);
        const std::vector<int> placed = leadLine.Place(score, section, tune);
        const int octave = section.LeadHigh && HighestKey(score, placed) + section.Shift + 12 <= HighestLeadKey ? 7 : 0;
        for (size_t i = 0; i < tune.size(); ++i) {
            if (placed[i] == Rest) continue;
            TuneNote note = tune[i];
            const int degree = Settle(score, section, note, placed[i] + octave);
            Play(score, leadVoice, section, note, degree);
            if (section.CounterHarmony) {
                const int aboveRoot = note.Degree + degree - placed[i] - octave;
                Play(score, counterVoice, section, note, HarmonyBelow(degree, aboveRoot));
            }
        }
    }
}

}  // namespace assetgen::music
