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

#include "frontend/module1.h"
#include "media/wave_parser.h"
#include "midi_reader.h"
#include "sound_measures.h"

using talvara::asset_report::EffectFigures;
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
            EXPECT_LE(SpectralCorrelation(effects[a], effects[b]), 0.7) << effects[a].Name << " " << effects[b].Name;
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
