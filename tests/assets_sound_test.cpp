// The built program folder's sound effects and music, read the way the game and a MIDI player read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "effect_shape.h"
#include "frontend/module1.h"
#include "media/wave_parser.h"
#include "midi_reader.h"
#include "sound_measures.h"

using talvara::asset_report::Effect;
using talvara::asset_report::EffectFigures;
using talvara::asset_report::EffectShape;
using talvara::asset_report::MeasureShape;
using talvara::asset_report::RepeatContrastDb;
using talvara::asset_report::Measure;
using talvara::asset_report::MidiFile;
using talvara::asset_report::ReadEffect;
using talvara::asset_report::ReadMidi;
using talvara::asset_report::SpectralCorrelation;

namespace {
std::string ProgramPath(const std::string& name) {
    return std::string(TALVARA_PROGRAM_DIR) + "/" + name;
}

std::vector<uint8_t> ReadProgramFile(const std::string& name) {
    std::ifstream in(ProgramPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& file, const talvara::WaveParse& wave) {
    std::vector<int16_t> samples(wave.SamplesBytes / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t* p = file.data() + wave.SamplesOffset + 2 * i;
        samples[i] = static_cast<int16_t>(p[0] | p[1] << 8);
    }
    return samples;
}

const char* const EffectFiles[] = {"punch.wav", "bam1.wav",    "jumpk.wav", "jumpk2.wav", "dropthing.wav",
                                   "grid.wav",  "gridrun.wav", "grab.wav",  "block.wav",  "gridstop.wav"};
}  // namespace

TEST(SoundEffects, EveryEffectIsAShortCleanPcmWaveTheGameAccepts) {
    for (const char* name : EffectFiles) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = ReadProgramFile(name);
        ASSERT_GE(file.size(), 44u) << "missing or truncated";
        const talvara::WaveParse wave = talvara::ParseWave(file.data(), file.size());
        ASSERT_TRUE(wave.Ok) << wave.Problem;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");

        const auto& format = wave.Format;
        EXPECT_EQ(format.FormatTag, 1) << "PCM";
        EXPECT_EQ(format.BitsPerSample, 16);
        EXPECT_TRUE(format.SamplesPerSec == 22050 || format.SamplesPerSec == 44100) << format.SamplesPerSec;
        ASSERT_EQ(format.Channels, 1);
        EXPECT_EQ(format.BlockAlign, 2);
        EXPECT_EQ(format.AvgBytesPerSec, format.SamplesPerSec * 2);
        ASSERT_EQ(wave.SamplesBytes % 2, 0u);

        const std::vector<int16_t> samples = Samples(file, wave);
        const double milliseconds = 1000.0 * static_cast<double>(samples.size()) / format.SamplesPerSec;
        EXPECT_GE(milliseconds, 50);
        EXPECT_LE(milliseconds, 700);

        // Starting or stopping away from silence would click.
        EXPECT_LE(std::abs(samples.front()), 16);
        EXPECT_LE(std::abs(samples.back()), 16);
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GE(peak, 8000) << "too quiet to be heard over the music";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST(SoundEffects, TheTwoPlayersJumpKicksSoundDifferent) {
    std::vector<std::vector<int16_t>> kicks;
    for (const char* name : {"jumpk.wav", "jumpk2.wav"}) {
        const std::vector<uint8_t> file = ReadProgramFile(name);
        const talvara::WaveParse wave = talvara::ParseWave(file.data(), file.size());
        ASSERT_TRUE(wave.Ok) << name << ": " << wave.Problem;
        kicks.push_back(Samples(file, wave));
    }
    // Two copies of one sound, or one a little louder than the other, would correlate near 1.
    const size_t n = std::min(kicks[0].size(), kicks[1].size());
    double both = 0, first = 0, second = 0;
    for (size_t i = 0; i < n; ++i) {
        both += static_cast<double>(kicks[0][i]) * kicks[1][i];
        first += static_cast<double>(kicks[0][i]) * kicks[0][i];
        second += static_cast<double>(kicks[1][i]) * kicks[1][i];
    }
    EXPECT_LT(std::abs(both) / std::sqrt(first * second), 0.5);
}

// Alike spectra sound alike: every effect keeps a timbre of its own.
TEST(SoundEffects, NoTwoEffectsShareATimbre) {
    std::vector<talvara::asset_report::Effect> effects;
    for (const char* name : EffectFiles) effects.push_back(ReadEffect(ProgramPath(name)));
    for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b)
            EXPECT_LE(SpectralCorrelation(effects[a], effects[b]), 0.66) << effects[a].Name << " " << effects[b].Name;
}

// Every blow must cut through the music and small speakers: its crack lies where hearing is keenest.
TEST(SoundEffects, EveryHitStrikesAtOnceWithACrackAboveOneKilohertz) {
    for (const char* name : {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "dropthing.wav", "grab.wav",
                             "block.wav", "gridstop.wav"}) {
        SCOPED_TRACE(name);
        const EffectFigures f = Measure(ReadEffect(ProgramPath(name)));
        EXPECT_GE(f.ShareAbove1k, 0.2) << "a thud that the music masks";
        EXPECT_GE(f.Share1kTo4k, 0.1);
        EXPECT_LE(f.BandPeakMilliseconds, 10) << "the 1-4 kHz crack comes late";
        EXPECT_LE(f.PeakMilliseconds, 10) << "the blow swells instead of striking";
    }
}

TEST(SoundEffects, ThePunchIsShorterAndBrighterThanTheKick) {
    const EffectFigures punch = Measure(ReadEffect(ProgramPath("punch.wav")));
    const EffectFigures kick = Measure(ReadEffect(ProgramPath("bam1.wav")));
    EXPECT_LT(punch.AudibleMilliseconds, 0.6 * kick.AudibleMilliseconds);
    EXPECT_GT(punch.ShareAbove1k, kick.ShareAbove1k + 0.05);
}

// The hum starts in the wind-up's third cell, about 22 passes (367 ms at 60 passes a second) before
// the throw: it must have peaked, and nearly ended, by then.
TEST(SoundEffects, TheWindUpHumPeaksBeforeTheThrow) {
    const EffectFigures hum = Measure(ReadEffect(ProgramPath("grid.wav")));
    EXPECT_GE(hum.PeakMilliseconds, 150) << "no swell";
    EXPECT_LE(hum.PeakMilliseconds, 330);
    EXPECT_LE(hum.Milliseconds, 400);
}

// Every effect starts and stops on silence, so none clicks, and carries no offset, which would thump
// as it starts and stops and eat the mix's headroom.
TEST(SoundEffects, EveryEffectEndsInSilenceWithoutOffset) {
    for (const char* name : EffectFiles) {
        const EffectShape s = MeasureShape(ReadEffect(ProgramPath(name)));
        EXPECT_LE(std::abs(s.DcOffset), 0.001) << name;
        EXPECT_GE(s.EndDb, 40) << name << ": stops before it has died away";
    }
}

// A recorded sound dies away in the room it was made in; one that drops from 30 to 50 dB below its
// top at once was cut short or faded out, and sounds synthetic. The wind-up hum is left out: it must
// be gone before the throw.
TEST(SoundEffects, EveryEffectDiesAwayInsteadOfStoppingShort) {
    for (const char* name : EffectFiles) {
        if (std::string(name) == "grid.wav") continue;
        EXPECT_GE(MeasureShape(ReadEffect(ProgramPath(name))).DieAwayMs, 35) << name;
    }
}

// Blows are the loudest; a body landing sits below every blow; the special attack's wind-up and throw,
// which the blows land over, sit lower still.
TEST(SoundEffects, BlowsAreLoudestThenLandingsThenTheSpecialAttacksBuildUp) {
    auto loudness = [](const char* name) { return MeasureShape(ReadEffect(ProgramPath(name))).LoudnessLufs; };
    const double landing = loudness("dropthing.wav");
    for (const char* blow : {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "grab.wav", "block.wav",
                             "gridstop.wav"})
        EXPECT_GE(loudness(blow), landing + 1) << blow;
    for (const char* under : {"grid.wav", "gridrun.wav"}) EXPECT_LE(loudness(under), landing - 4) << under;
}

// No blow jumps out of a fight louder than the rest: they stand within 1 LU of each other.
TEST(SoundEffects, TheBlowsStandLevelWithEachOther) {
    double quietest = INFINITY, loudest = -INFINITY;
    for (const char* blow :
         {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "grab.wav", "block.wav", "gridstop.wav"}) {
        const double lufs = MeasureShape(ReadEffect(ProgramPath(blow))).LoudnessLufs;
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    EXPECT_LE(loudest - quietest, 1);
}

// Each effect tells what happened by its own envelope and timbre: a tight, bright punch; a kick lower
// and longer; player 2's jump kick short and gritty; the projectile's hit a long bright sizzle; a
// short, dull knock for a block; a heavy landing whose dust takes its time to settle.
TEST(SoundEffects, EachEffectHasTheShapeOfWhatHappened) {
    const struct {
        const char* Name;
        double MaxAttackMs, MinDecayMs, MaxDecayMs, MinCentroidHz, MaxCentroidHz, MinBodyShare;
    } cases[] = {
        {"punch.wav", 1, 60, 110, 2500, 3500, 0.1},
        {"bam1.wav", 1, 120, 200, 800, 1500, 0.3},
        {"jumpk2.wav", 1, 40, 90, 800, 1400, 0.1},
        {"grab.wav", 1, 200, 350, 2800, 4000, 0},
        {"block.wav", 1, 80, 150, 700, 1300, 0.4},
        {"dropthing.wav", 3, 200, 320, 1500, 3000, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const EffectShape s = MeasureShape(ReadEffect(ProgramPath(c.Name)));
        EXPECT_LE(s.AttackMs, c.MaxAttackMs);
        EXPECT_GE(s.DecayMs, c.MinDecayMs);
        EXPECT_LE(s.DecayMs, c.MaxDecayMs);
        EXPECT_GE(s.CentroidHz, c.MinCentroidHz);
        EXPECT_LE(s.CentroidHz, c.MaxCentroidHz);
        EXPECT_GE(s.BodyShare, c.MinBodyShare) << "no weight under it";
    }
}

// The game plays the same file for every punch and every kick, as fast as every 4 and 6 passes. Each
// repeat must rise well above what is left of the one before, or a flurry blurs into one roar.
TEST(SoundEffects, QuickRepeatsStayDistinctBlows) {
    const struct {
        const char* Name;
        double AfterMs, MinContrastDb;
    } cases[] = {
        {"punch.wav", 67, 17},
        {"bam1.wav", 100, 15},
        {"jumpk.wav", 100, 18},
        {"jumpk2.wav", 100, 30},
        {"block.wav", 100, 15},
    };
    for (const auto& c : cases)
        EXPECT_GE(RepeatContrastDb(ReadEffect(ProgramPath(c.Name)), c.AfterMs), c.MinContrastDb) << c.Name;
}

// The shape measures themselves, on signals whose answers are known. First a 1 kHz sine that dies by
// 1/e every 20 ms.
TEST(EffectShapeMeasures, ReadADecayingToneAsExpected) {
    Effect tone{"tone", 44100, std::vector<int16_t>(44100 / 4)};
    for (size_t i = 0; i < tone.Samples.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        tone.Samples[i] = static_cast<int16_t>(std::lround(16000 * std::exp(-t / 0.02) * std::sin(2 * M_PI * 1000 * t)));
    }
    const EffectShape s = MeasureShape(tone);
    EXPECT_NEAR(s.DcOffset, 0, 0.0005);
    EXPECT_NEAR(s.AttackMs, 0, 0.5);
    // 20 dB down after 20 ms x ln(10) = 46 ms, and another 46 ms from 30 to 50 dB down; the ratio of
    // two 5 ms windows 100 ms apart is e^-5.
    EXPECT_NEAR(s.DecayMs, 46, 1.5);
    EXPECT_NEAR(s.DieAwayMs, 46, 1.5);
    EXPECT_NEAR(RepeatContrastDb(tone, 100), 43.4, 0.5);
    EXPECT_NEAR(s.CentroidHz, 1000, 50);
    EXPECT_LT(s.BodyShare, 0.05);

    // A 100 Hz tone fading in over 20 ms and then held: all body, and its envelope takes about 13 ms
    // to climb from 30 dB to 3 dB below its top.
    Effect swell{"swell", 44100, std::vector<int16_t>(44100 / 5)};
    for (size_t i = 0; i < swell.Samples.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        swell.Samples[i] = static_cast<int16_t>(std::lround(16000 * std::min(t / 0.02, 1.0) * std::sin(2 * M_PI * 100 * t)));
    }
    const EffectShape rising = MeasureShape(swell);
    EXPECT_NEAR(rising.AttackMs, 13, 2);
    EXPECT_GT(rising.BodyShare, 0.95);

    const Effect offset{"offset", 44100, std::vector<int16_t>(4410, 328)};
    EXPECT_NEAR(MeasureShape(offset).DcOffset, 0.01, 1e-4);
}

TEST(Music, EveryFighterHasAPieceWithDrumsBassAndTuneLastingARound) {
    for (const auto& fighter : talvara::Roster) {
        const std::string name = std::string("Music-") + fighter.Code + ".mid";
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadProgramFile(name);
        ASSERT_FALSE(bytes.empty()) << "missing";
        MidiFile midi;
        try {
            midi = ReadMidi(bytes);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(midi.Format == 0 || midi.Format == 1);
        // The piece plays once, so it must cover a full round and the five seconds after it.
        EXPECT_GE(midi.Seconds(), 70);
        const std::vector<int> channels = midi.ChannelsWithNotes();
        EXPECT_TRUE(std::count(channels.begin(), channels.end(), 9)) << "no drums on channel 10";
        EXPECT_GE(std::count_if(channels.begin(), channels.end(), [](int c) { return c != 9; }), 3)
            << "too few melodic parts";
    }
}

TEST(Music, NoTwoFightersShareTheirTempoAndInstruments) {
    std::set<std::vector<int>> characters;
    for (const auto& fighter : talvara::Roster) {
        const MidiFile midi = ReadMidi(ReadProgramFile(std::string("Music-") + fighter.Code + ".mid"));
        std::vector<int> character;
        for (const auto& track : midi.Tracks) {
            for (const auto& event : track.Events) {
                if (event.Status == 0xFF && event.MetaType == 0x51)
                    character.push_back(event.Data[0] << 16 | event.Data[1] << 8 | event.Data[2]);
                if ((event.Status & 0xF0) == 0xC0 && event.Status < 0xF0) character.push_back(event.Data[0]);
            }
        }
        EXPECT_TRUE(characters.insert(character).second) << fighter.Code << " sounds like another fighter";
    }
}

TEST(MidiReader, SumsDeltaTimesThroughTheTempoMapToTheLastTrackEnd) {
    // 96 ticks a quarter. The tempo track plays 120 bpm, then 60 bpm from tick 192, and ends at tick 288;
    // the note track uses running status and ends later, at tick 416, which sets the length.
    const std::vector<uint8_t> bytes = {
        'M',  'T',  'h',  'd',  0,  0,    0,    6,    0,    1,    0,  2,    0,    96,   'M',
        'T',  'r',  'k',  0,    0,  0,    19,   0x00, 0xFF, 0x51, 3,  0x07, 0xA1, 0x20,  // 500000 us
        0x81, 0x40, 0xFF, 0x51, 3,  0x0F, 0x42, 0x40,                                    // +192: 1000000 us
        0x60, 0xFF, 0x2F, 0x00,                                                          // +96
        'M',  'T',  'r',  'k',  0,  0,    0,    16,   0x00, 0x99, 36, 100,  // drum note on channel 10
        0x60, 36,   0,               // running status, velocity 0 = off
        0x82, 0x40, 0x90, 60,   90,  // +320: note on channel 1
        0x00, 0xFF, 0x2F, 0x00,      // ends at tick 416
    };
    const MidiFile midi = ReadMidi(bytes);
    ASSERT_EQ(midi.Tracks.size(), 2u);
    EXPECT_EQ(midi.Tracks[1].EndTick, 416u);
    // 192 ticks at 0.5 s a quarter, then 224 ticks at 1 s a quarter.
    EXPECT_NEAR(midi.Seconds(), 1.0 + 224.0 / 96, 1e-9);
    EXPECT_EQ(midi.ChannelsWithNotes(), (std::vector<int>{0, 9}));
}

TEST(MidiReader, RejectsWhatIsNotAStandardMidiFile) {
    const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    auto withTrack = [&](std::vector<uint8_t> body) {
        std::vector<uint8_t> bytes = header;
        bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(body.size())});
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const struct {
        const char* What;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"a WAV file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"a header without tracks", header},
        {"a track without its end", withTrack({0x00, 0x90, 60, 100})},
        {"a data byte with no status before it", withTrack({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00})},
        {"a chunk longer than the file",
         [&] {
             std::vector<uint8_t> bytes = withTrack({0x00, 0xFF, 0x2F, 0x00});
             bytes[bytes.size() - 5] = 9;
             return bytes;
         }()},
        {"events after the end of the track", withTrack({0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 60, 100})},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadMidi(c.Bytes), std::runtime_error) << c.What;
}
