#pragma once
#include <array>
#include <string>
#include <vector>

// What makes one fighter's piece its own: metre, key, instruments, harmony and melodic ideas.
namespace assetgen::music {

// General MIDI programs, counted from 0. The soundfont's string ensemble (48), synth strings 1 (50),
// saw lead (81) and rock organ (18) are stereo pairs nearly opposite in phase, which vanish on a mono
// speaker, so the pieces leave them out.
namespace gm {
constexpr int Harpsichord = 6, ElectricPiano = 4, DrawbarOrgan = 16, ChurchOrgan = 19, Harmonica = 22;
constexpr int OverdrivenGuitar = 29, DistortionGuitar = 30, FingerBass = 33, PickBass = 34, FretlessBass = 35;
constexpr int SlapBass = 36, SynthBass = 38, Violin = 40, Cello = 42, Contrabass = 43, TremoloStrings = 44;
constexpr int Harp = 46, SlowStrings = 49, SynthStrings = 51, Choir = 52, Trumpet = 56, Tuba = 58;
constexpr int FrenchHorn = 60, Brass = 61, AltoSax = 65, TenorSax = 66, Flute = 73, PanFlute = 75;
constexpr int SquareLead = 80, CharangLead = 84, BassAndLead = 87, Sitar = 104;
}  // namespace gm

// Keys of the General MIDI drum kit on channel 10.
namespace drum {
constexpr int Kick = 36, SideStick = 37, Snare = 38, Clap = 39, FloorTom = 41, ClosedHat = 42;
constexpr int PedalHat = 44, LowTom = 45, OpenHat = 46, MidTom = 47, HighTom = 50, Crash = 49, Ride = 51;
constexpr int RideBell = 53, Tambourine = 54, Splash = 55, Cowbell = 56, HighConga = 62, Cabasa = 69, Shaker = 70;
constexpr int OpenTriangle = 81;
}  // namespace drum

using Scale = std::array<int, 7>;  // semitones above the tonic
namespace scales {
constexpr Scale Major = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale NaturalMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale HarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale Dorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale Phrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale Mixolydian = {0, 2, 4, 5, 7, 9, 10};
}  // namespace scales

constexpr int Rest = 100;  // a motif note that leaves a gap
struct MotifNote {
    int Degree;  // scale steps above the root of the chord sounding under the note
    int Steps;   // length in sixteenths
};
using Motif = std::vector<MotifNote>;  // exactly two bars

// How the harmony part plays each bar's chord: struck on its rhythm, broken into single notes in
// turn, or as guitar power chords.
enum class Accompaniment { Chords, Arpeggio, PowerChords };

struct DrumLine {
    int Key;
    std::string Pattern;  // one bar, a sixteenth per char: 'X' accent, 'x' hit, 'g' ghost, '.' silent
    bool InLightGroove;   // also plays in the quiet sections
};

// How the sections follow each other.
enum class Form { Song, Rondo, Build };

struct Theme {
    char Code;
    std::string Title;
    int Tempo;  // quarter notes per minute
    int BeatsPerBar;
    int Tonic;  // MIDI key of the tonic in the lead's register
    Scale Mode;
    std::array<int, 4> VerseChords;  // scale degrees from 0, one bar each
    std::array<int, 4> BridgeChords;
    std::array<int, 4> EpisodeChords;  // the quiet break's, or the rondo's third part
    bool Sevenths = false;             // four-note chords for a jazzier colour
    int Lead, Counter, Harmony, Bass;  // General MIDI programs
    Accompaniment Style;
    std::string HarmonyRhythm;  // one bar: 'x' strikes, '-' holds, '.' silent
    std::string BassLine;       // one bar: 'r' root, 'u' the step above it, 't' third, 'f' fifth, 'o' octave,
                                // 'a' leads into the next chord, '-' holds, '.' silent
    std::string BridgeBassLine;  // the same, busier: walking or syncopated, for the loud bridges and episodes
    std::vector<DrumLine> Drums;
    Motif Call, Answer, Bridge;
    int SwingTicks = 0;  // how late the off-beat eighths come, for a shuffle
    Form Shape = Form::Song;
    int Level = 100;  // the whole band's volume (controller 7), balanced so every piece is as loud
    int LeadVelocity = 92;  // how hard the lead plays, for an instrument that is quiet in the soundfont
    // Each part's volume (controller 7) before the band's level, set by ear so the lead stays on top
    // of instruments the soundfont plays louder than others.
    int LeadVolume = 108, CounterVolume = 84, HarmonyVolume = 80, DrumVolume = 104;
    int DrumPan = 64;  // the kit leans to one side in some soundfonts
};

// The nine pieces, one per fighter code.
const std::vector<Theme>& Themes();

}  // namespace assetgen::music
