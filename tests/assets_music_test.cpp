// The music as written (form, tune, harmony) and as heard: rendered by FluidSynth at the mixer's gain,
// alone and with a busy fight's effects mixed on top as the mixer mixes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "frontend/module1.h"
#include "midi_reader.h"
#include "mix_measures.h"
#include "music_measures.h"
#include "music_render.h"
#include "sound_measures.h"

namespace {
using namespace talvara::asset_report;

std::string ProgramPath(const std::string& name) {
    return std::string(TALVARA_PROGRAM_DIR) + "/" + name;
}

std::string PieceName(const std::string& code) {
    return "Music-" + code + ".mid";
}

MidiFile ReadPiece(const std::string& code) {
    return ReadMidiFile(ProgramPath(PieceName(code)));
}

std::vector<Effect> AllEffects() {
    std::vector<Effect> effects;
    for (const char* name : {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "dropthing.wav", "grid.wav",
                             "gridrun.wav", "grab.wav", "block.wav", "gridstop.wav"})
        effects.push_back(ReadEffect(ProgramPath(name)));
    return effects;
}
}  // namespace

TEST(Music, ThePiecesTakeAtLeastThreeForms) {
    std::set<std::string> forms;
    for (const auto& fighter : talvara::Roster) {
        std::string form;
        for (const std::string& marker : SectionMarkers(ReadPiece(fighter.Code))) form += marker.substr(0, 1);
        EXPECT_GE(form.size(), 5u) << fighter.Code << ": its sections are not marked";
        forms.insert(form);
    }
    EXPECT_GE(forms.size(), 3u);
}

TEST(Music, EachTuneMostlyMovesOnAndAgreesWithItsHarmony) {
    for (const auto& fighter : talvara::Roster) {
        SCOPED_TRACE(PieceName(fighter.Code));
        const MidiFile midi = ReadPiece(fighter.Code);
        const DistinctBars lead = CountDistinctBars(midi, "Lead");
        EXPECT_GE(lead.Bars, 32);
        EXPECT_GE(2 * lead.Distinct, lead.Bars) << "the tune loops";
        EXPECT_EQ(HeldSemitoneClashes(midi), 0);
    }
}

// A second voice answers or underlines the tune wherever it plays, and the drums close each section
// with a fill of its own rather than one roll for all.
TEST(Music, ACounterLineUnderTheTuneAndFillsThatVary) {
    for (const auto& fighter : talvara::Roster) {
        SCOPED_TRACE(PieceName(fighter.Code));
        const MidiFile midi = ReadPiece(fighter.Code);
        EXPECT_GE(CounterCoverage(midi), 0.9) << "the lead sings alone";
        EXPECT_GE(DistinctSectionFills(midi), 5) << "the sections end alike";
    }
}

// Each section plays its own progression, and the last verse lifts to another key: no piece is a
// couple of 4-bar loops.
TEST(Music, EverySectionHasChordsOfItsOwn) {
    for (const auto& fighter : talvara::Roster) {
        SCOPED_TRACE(PieceName(fighter.Code));
        const BassRootSequences roots = CountBassRootSequences(ReadPiece(fighter.Code));
        EXPECT_GE(roots.Sequences, 13);
        EXPECT_GE(roots.Distinct, 11);
        EXPECT_GE(4 * roots.Distinct, 3 * roots.Sequences);
    }
}

// The blows and a body landing: each stands at least 6 LU above every piece's loud moments, also in
// 1-4 kHz.
const char* const Hits[] = {"punch.wav", "bam1.wav",  "jumpk.wav",    "jumpk2.wav",
                            "grab.wav",  "block.wav", "gridstop.wav", "dropthing.wav"};

// Each piece's own floors: the share of its energy in 4-10 kHz, where the shakers, cabasas, triangles
// and hats give it air; and how far its peak stays under full scale with the loudest effect on top,
// in samples of 16-bit full scale.
struct PieceFloors {
    const char* Code;
    double Bright;
    int Headroom;
};
const PieceFloors Floors[] = {{"n", 0.052, 2500}, {"p", 0.069, 1600}, {"s", 0.066, 1500},
                              {"u", 0.059, 1000}, {"m", 0.063, 1200}, {"r", 0.051, 600},
                              {"g", 0.074, 3000}, {"i", 0.055, 4000}, {"t", 0.044, 4600}};

const PieceFloors& FloorsOf(const std::string& code) {
    return *std::find_if(std::begin(Floors), std::end(Floors), [&](const PieceFloors& f) { return f.Code == code; });
}

// Each piece renders whole (about a second of CPU time each), so each is a case of its own.
class MusicAsHeard : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicAsHeard, NeverClipsEvenUnderAFightsEffectsAndRisesAndFalls) {
    const std::string code = GetParam();
    const MidiFile midi = ReadPiece(code);
    StereoAudio audio = RenderMidi(ProgramPath(PieceName(code)), GameSoundFont(), GameMusicGain);
    ASSERT_GT(audio.Frames(), static_cast<size_t>(60 * RenderRate));
    EXPECT_GE(LoudnessRangeDb(midi, audio), 6) << "no quiet and loud sections";
    EXPECT_EQ(ClippedSamples(audio.Samples), 0u) << "the music alone";

    // Both sides carry the same band, so a mono speaker loses nothing of it.
    const SideFigures sides = Sides(audio);
    EXPECT_GE(sides.LowestCorrelation, 0.7) << "a part cancels between the sides";
    EXPECT_LE(sides.MonoLossDb, 1);
    EXPECT_NEAR(IntegratedLoudness(audio), -23, 1) << "every piece as loud as the others";
    EXPECT_GE(EnergyShare(audio, 4000, 10000), 0.025) << "dark";
    EXPECT_GE(EnergyShare(audio, 4000, 10000), FloorsOf(code).Bright) << "duller than it was made";

    // Every blow stands out of the music at its loudest, also where the ear is keenest.
    const double loud = LoudMoments(audio), loudBand = LoudMoments(Band(audio, 1000, 4000));
    for (const char* hit : Hits) {
        const StereoAudio played = AsPlayed(ReadEffect(ProgramPath(hit)));
        EXPECT_GE(PeakShortLoudness(played) - loud, 6) << hit;
        EXPECT_GE(PeakShortLoudness(Band(played, 1000, 4000)) - loudBand, 6) << hit;
    }

    const std::vector<Effect> effects = AllEffects();
    int loudestEffect = 0;
    for (const Effect& effect : effects)
        for (int16_t s : effect.Samples)
            loudestEffect = std::max(loudestEffect, std::abs(static_cast<int>(s)));
    EXPECT_LT(PeakOf(audio.Samples) + loudestEffect, 32767) << "an effect on the music's peak would clip";
    EXPECT_GE(32767 - PeakOf(audio.Samples) - loudestEffect, FloorsOf(code).Headroom) << "a peak too near clipping";
    MixOnTop(audio, effects, BusyFight(effects.size(), audio.Frames()));
    EXPECT_EQ(ClippedSamples(audio.Samples), 0u) << "with a fight's effects on top";
}

// The lead sings over the other melodic parts: how far its louder side stands over theirs, each
// part rendered alone in its place in the mix (channel 0 lead, 1 counter, 2 harmony), in dB. The kit
// (channel 10) may come close to it but not over it, on either side.
struct LeadMargins {
    const char* Code;
    double OverCounter, OverHarmony;
};
constexpr double LeadOverDrumsEachSide = 0;
const LeadMargins LeadOnTop[] = {{"n", 7.8, 3.0},  {"p", 11.4, 4.9}, {"s", 14.6, 7.0},
                                 {"u", 6.9, 4.1},  {"m", 13.4, 3.9}, {"r", 7.7, 3.6},
                                 {"g", 4.3, 5.0},  {"i", 8.7, 17.7}, {"t", 6.8, 5.1}};

SideFigures PartAlone(const std::string& code, int channel) {
    return Sides(RenderMidi(ProgramPath(PieceName(code)), GameSoundFont(), GameMusicGain, channel));
}

double LouderSideDb(const SideFigures& f) {
    return std::max(f.LeftDb, f.RightDb);
}

TEST(MusicAsHeardPartByPart, TheLeadStandsOverTheCounterTheHarmonyAndTheDrums) {
    for (const LeadMargins& piece : LeadOnTop) {
        const SideFigures lead = PartAlone(piece.Code, 0), drums = PartAlone(piece.Code, 9);
        EXPECT_GE(LouderSideDb(lead) - LouderSideDb(PartAlone(piece.Code, 1)), piece.OverCounter) << piece.Code;
        EXPECT_GE(LouderSideDb(lead) - LouderSideDb(PartAlone(piece.Code, 2)), piece.OverHarmony) << piece.Code;
        EXPECT_GE(lead.LeftDb - drums.LeftDb, LeadOverDrumsEachSide) << piece.Code << " on the left";
        EXPECT_GE(lead.RightDb - drums.RightDb, LeadOverDrumsEachSide) << piece.Code << " on the right";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPiece, MusicAsHeard,
                         ::testing::Values("n", "p", "s", "u", "m", "r", "g", "i", "t"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The measures themselves, on signals whose answers are known.
TEST(AudioMeasures, SplitTheEnergyAtOneAndFourKilohertz) {
    const struct {
        double Hz;
        double Above1k, Between1kAnd4k;
    } cases[] = {{250, 0, 0}, {2000, 1, 1}, {8000, 1, 0}};
    for (const auto& c : cases) {
        Effect tone{"tone", RenderRate, std::vector<int16_t>(RenderRate / 10)};
        for (size_t i = 0; i < tone.Samples.size(); ++i)
            tone.Samples[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * c.Hz * i / RenderRate));
        const EffectFigures f = Measure(tone);
        EXPECT_NEAR(f.ShareAbove1k, c.Above1k, 0.02) << c.Hz;
        EXPECT_NEAR(f.Share1kTo4k, c.Between1kAnd4k, 0.02) << c.Hz;
    }
}

TEST(AudioMeasures, CompareTheSidesAndWhatAMonoSpeakerKeeps) {
    const struct {
        const char* What;
        float Right;  // times the left side
        double Correlation, MonoLossDb;
    } cases[] = {{"the same on both sides", 1, 1, 0}, {"one side alone", 0, 0, 3.01}, {"half as loud on the right", 0.5f, 1, 0.46}};
    for (const auto& c : cases) {
        StereoAudio audio;
        for (size_t i = 0; i < RenderRate; ++i) {
            const float left = static_cast<float>(0.1 * std::sin(2 * M_PI * 440 * i / RenderRate));
            audio.Samples.push_back(left);
            audio.Samples.push_back(c.Right * left);
        }
        const SideFigures f = Sides(audio);
        EXPECT_NEAR(f.Correlation, c.Correlation, 0.01) << c.What;
        EXPECT_NEAR(f.MonoLossDb, c.MonoLossDb, 0.02) << c.What;
    }
    StereoAudio opposite{{0.5f, -0.5f, -0.25f, 0.25f}};
    EXPECT_NEAR(Sides(opposite).Correlation, -1, 1e-6);
}

// ITU BS.1770: a 1 kHz sine at -20 dBFS on both sides measures -20 LUFS. The band's gentle slopes
// keep most of a tone in its middle and next to nothing of one two octaves away.
TEST(AudioMeasures, LoudnessAndBandShareOfKnownTones) {
    auto tone = [](double hz, double amplitude, double seconds) {
        StereoAudio audio;
        for (size_t i = 0; i < static_cast<size_t>(seconds * RenderRate); ++i) {
            const float s = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / RenderRate));
            audio.Samples.insert(audio.Samples.end(), {s, s});
        }
        return audio;
    };
    EXPECT_NEAR(IntegratedLoudness(tone(1000, 0.1, 5)), -20, 0.2);
    EXPECT_NEAR(PeakShortLoudness(tone(1000, 0.1, 0.3)), -20, 0.2);
    EXPECT_GT(EnergyShare(tone(6300, 0.1, 1), 4000, 10000), 0.5);
    EXPECT_LT(EnergyShare(tone(1000, 0.1, 1), 4000, 10000), 0.01);
}

TEST(AudioMeasures, MixEffectsOnBothSidesAndCountWhatReachesFullScale) {
    StereoAudio music{std::vector<float>(2 * 100, 0.5f)};
    const Effect click{"click", RenderRate, {16384, -16384, 16000}};
    MixOnTop(music, {click}, {{0, 10}, {0, 99}});
    // 0.5 + 0.5 reaches full scale on both sides of frame 10 and of frame 99, the last, where the
    // rest of the click is cut off; 0.5 - 0.5 and 0.5 + 16000/32768 do not.
    EXPECT_EQ(ClippedSamples(music.Samples), 4u);
    EXPECT_FLOAT_EQ(music.Samples[2 * 11 + 1], 0);
    EXPECT_EQ(PeakOf(music.Samples), 32768);
}
