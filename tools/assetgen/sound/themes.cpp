// One theme per fighter, each with its own tempo, key, band and tunes.
#include "sound/theme.h"

namespace assetgen::music {
namespace {
// R is short for Rest inside the motif lists. Its value of 100 lies far above the degrees the
// motifs use, -1 to 7, so it is never taken for a real step. A rest still counts its Steps toward
// the motif's two bars.
constexpr int R = Rest;

// Velodar: heroic rock, driving and bright, E minor.
Theme Velodar() {
    // Each rhythm string here has 16 characters, one per sixteenth of a four-beat bar, since
    // Score::StepsPerBar is BeatsPerBar times 4. Each motif's Steps add up to 32, two bars; the
    // Call, for example, is 4+2+2+6+2+4+2+2+4+4. The song form has 62 bars, so Score::Seconds
    // gives 62 × 4 × 60 / 152, about 97.9 seconds. As a tempo event, 152 becomes 60000000 / 152 =
    // 394736 microseconds per quarter.
    return {
        .Code = 'n',
        .Title = "Velodar - Steel Dawn",
        .Tempo = 152,
        .BeatsPerBar = 4,
        .Tonic = 64,
        .Mode = scales::NaturalMinor,
        .VerseChords = {0, 5, 2, 6},
        .BridgeChords = {3, 5, 0, 4},
        .EpisodeChords = {5, 3, 6, 2},
        .Lead = gm::OverdrivenGuitar,
        .Counter = gm::SynthStrings,
        .Harmony = gm::DistortionGuitar,
        .Bass = gm::PickBass,
        .Style = Accompaniment::PowerChords,
        .HarmonyRhythm = "x-x-x-xx-x-x-xx-",
        .BassLine = "r-r-r-r-r-r-o-a-",
        .BridgeBassLine = "r-rrr-rrr-rro-a-",
        .Drums = {{drum::Kick, "x.....x.x.......", true},
                  {drum::Snare, "....X.......X..g", false},
                  {drum::ClosedHat, "X.x.X.x.X.x.X.x.", true},
                  {drum::Tambourine, "....X.......X...", false}},
        .Call = {{0, 4}, {2, 2}, {4, 2}, {7, 6}, {6, 2}, {4, 4}, {2, 2}, {4, 2}, {3, 4}, {2, 4}},
        .Answer = {{4, 4}, {5, 2}, {4, 2}, {2, 4}, {0, 4}, {1, 4}, {2, 4}, {0, 8}},
        .Bridge = {{0, 2}, {2, 2}, {4, 2}, {7, 2}, {6, 4}, {4, 4}, {5, 6}, {4, 2}, {2, 8}},
        .Shape = Form::Song,
        .Level = 61,
    };
}

// Corvane: dark, pulsing synth music with a church organ, D harmonic minor.
Theme Corvane() {
    // In harmonic minor, Score::Pitch(8) - Pitch(4) is 12 + 2 - 7 = 7 semitones, a perfect fifth,
    // so Score::Cadence leads each section's last bar home through degree 4. The all-'x'
    // HarmonyRhythm makes Strikes return 16 one-step strikes, one per sixteenth. The build form's
    // 54 bars at 134 last about 96.7 seconds.
    return {
        .Code = 'p',
        .Title = "Corvane - Black Cathedral",
        .Tempo = 134,
        .BeatsPerBar = 4,
        .Tonic = 62,
        .Mode = scales::HarmonicMinor,
        .VerseChords = {0, 5, 3, 4},
        .BridgeChords = {3, 0, 5, 4},
        .EpisodeChords = {0, 4, 5, 3},
        .Lead = gm::CharangLead,
        .Counter = gm::ChurchOrgan,
        .Harmony = gm::SquareLead,
        .Bass = gm::SynthBass,
        .Style = Accompaniment::Arpeggio,
        .HarmonyRhythm = "xxxxxxxxxxxxxxxx",
        .BassLine = "r.r.o.r.r.r.o.r.",
        .BridgeBassLine = "r.ror.ror.rof.a.",
        .Drums = {{drum::Kick, "X...x...X...x...", true},
                  {drum::Clap, "....x.......x...", false},
                  {drum::ClosedHat, "..X...X...X...X.", true},
                  {drum::Shaker, "xgxgxgxgxgxgxgxg", true},
                  {drum::OpenHat, "..............x.", false},
                  {drum::Tambourine, "....X.......X...", false}},
        .Call =
            {{0, 2}, {2, 2}, {4, 2}, {2, 2}, {0, 2}, {2, 2}, {4, 2}, {7, 2}, {6, 4}, {4, 4}, {2, 4}, {4, 4}},
        .Answer = {{7, 6}, {6, 2}, {4, 4}, {2, 4}, {3, 2}, {2, 2}, {1, 2}, {2, 2}, {0, 8}},
        .Bridge = {{4, 8}, {5, 4}, {4, 4}, {2, 8}, {1, 4}, {0, 4}},
        .Shape = Form::Build,
        .Level = 59,
    };
}

// Bexil: funky and cheeky, saxophone over electric piano, A dorian.
Theme Bexil() {
    // Rests fill gaps in both Call and Answer and still count toward the 32 steps: without its two
    // rests of 2, the Call would reach only 28. A negative degree drops below through floor
    // division, so Score::Pitch(-1) here is 69 - 12 + Mode[6] = 69 - 12 + 10 = 67. The rondo
    // form's 60 bars at 112 last about 128.6 seconds.
    return {
        .Code = 's',
        .Title = "Bexil - Back Alley Groove",
        .Tempo = 112,
        .BeatsPerBar = 4,
        .Tonic = 69,
        .Mode = scales::Dorian,
        .VerseChords = {0, 3, 6, 3},
        .BridgeChords = {2, 6, 3, 4},
        .EpisodeChords = {1, 4, 0, 3},
        .Sevenths = true,
        .Lead = gm::AltoSax,
        .Counter = gm::Brass,
        .Harmony = gm::ElectricPiano,
        .Bass = gm::SlapBass,
        .Style = Accompaniment::Chords,
        .HarmonyRhythm = "..x-..x..x-...x.",
        .BassLine = "r..r..o.r.r..f.a",
        .BridgeBassLine = "r.ro.r.or.rof.ta",
        .Drums = {{drum::Kick, "x.....x...x..x..", true},
                  {drum::Snare, "....X..g.g..X..g", false},
                  {drum::ClosedHat, "XxgxXxgxXxgxXxgx", true},
                  {drum::Tambourine, "....X..x....X..x", false}},
        .Call = {{0, 2},
                 {2, 1},
                 {4, 1},
                 {6, 2},
                 {4, 2},
                 {0, 4},
                 {R, 2},
                 {2, 2},
                 {2, 2},
                 {4, 2},
                 {3, 2},
                 {2, 2},
                 {0, 6},
                 {R, 2}},
        .Answer = {{7, 3}, {6, 1}, {4, 2}, {2, 2}, {4, 4}, {R, 4}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {0, 8}},
        .Bridge = {{4, 4}, {4, 2}, {5, 2}, {4, 4}, {2, 4}, {0, 3}, {2, 3}, {4, 2}, {6, 4}, {4, 4}},
        .Shape = Form::Rondo,
        .Level = 60,
    };
}

// Dravet: a military march, trumpet fanfares over strings and tuba, C harmonic minor.
Theme Dravet() {
    // A HarmonyRhythm of one 'x' and fifteen holds gives Strikes a single 16-step strike, one
    // chord held through the bar. The bass line likewise holds its root and then its fifth for 8
    // steps each. Kick, Snare and Tambourine are all marked for the light groove, so they keep the
    // march going where Drums is 1. The 54 bars at 104 last about 124.6 seconds.
    return {
        .Code = 'u',
        .Title = "Dravet - Iron March",
        .Tempo = 104,
        .BeatsPerBar = 4,
        .Tonic = 60,
        .Mode = scales::HarmonicMinor,
        .VerseChords = {0, 3, 4, 0},
        .BridgeChords = {5, 3, 0, 4},
        .EpisodeChords = {0, 5, 3, 4},
        .Lead = gm::Trumpet,
        .Counter = gm::FrenchHorn,
        .Harmony = gm::SlowStrings,
        .Bass = gm::Tuba,
        .Style = Accompaniment::Chords,
        .HarmonyRhythm = "x---------------",
        .BassLine = "r-------f-------",
        .BridgeBassLine = "r---f---t---a---",
        .Drums = {{drum::Kick, "x.......x.......", true},
                  {drum::Snare, "x..xx...x..xx.x.", true},
                  {drum::Crash, "........x.......", false},
                  {drum::Tambourine, "X.x.X.x.X.x.X.x.", true}},
        .Call = {{0, 3}, {0, 1}, {0, 4}, {4, 4}, {2, 4}, {4, 3}, {4, 1}, {7, 8}, {4, 4}},
        .Answer = {{4, 3}, {3, 1}, {2, 4}, {1, 4}, {2, 4}, {0, 3}, {1, 1}, {2, 4}, {0, 8}},
        .Bridge = {{0, 8}, {2, 4}, {4, 4}, {4, 4}, {3, 4}, {2, 8}},
        .Shape = Form::Build,
        .Level = 60,
    };
}

// Lurieth: mystic and swaying in three, pan flute and sitar over harp, E phrygian.
Theme Lurieth() {
    // Three beats to a bar make 12 sixteenths, so every rhythm string here has 12 characters and
    // every motif adds up to 24 steps. In phrygian, Pitch(8) - Pitch(4) is 12 + 1 - 7 = 6, a
    // diminished fifth, so Score::Cadence falls back to degree 1. A '-' must follow a letter or
    // another '-', or Strikes throws. The 60 bars of three beats at 96 last 112.5 seconds.
    return {
        .Code = 'm',
        .Title = "Lurieth - Mirage Temple",
        .Tempo = 96,
        .BeatsPerBar = 3,
        .Tonic = 64,
        .Mode = scales::Phrygian,
        .VerseChords = {0, 1, 0, 6},
        .BridgeChords = {5, 3, 1, 0},
        .EpisodeChords = {3, 2, 1, 0},
        .Lead = gm::PanFlute,
        .Counter = gm::Sitar,
        .Harmony = gm::Harp,
        .Bass = gm::FretlessBass,
        .Style = Accompaniment::Arpeggio,
        .HarmonyRhythm = "x.x.x.x.x.x.",
        .BassLine = "r-----f---a-",
        .BridgeBassLine = "r---t---f-a-",
        .Drums = {{drum::LowTom, "x.....x..x..", true},
                  {drum::HighConga, "...x..x....x", true},
                  {drum::Tambourine, "X...x.X...x.", false},
                  {drum::Shaker, "X.xxX.xxX.xx", true}},
        .Call = {{0, 4}, {1, 2}, {2, 2}, {4, 4}, {2, 4}, {1, 2}, {0, 2}, {-1, 4}},
        .Answer = {{4, 6}, {3, 2}, {2, 4}, {0, 12}},
        .Bridge = {{2, 2}, {4, 2}, {7, 4}, {6, 4}, {4, 6}, {2, 2}, {0, 4}},
        .Shape = Form::Rondo,
        .Level = 63,
    };
}

// Fenmoth: a swampy shuffle, harmonica and organ, G mixolydian.
Theme Fenmoth() {
    // SwingTicks of 60 feeds Score::Tick. With 120 ticks per sixteenth, step 2 of each beat moves
    // from 240 to 240 + 60 = 300 ticks into the beat, and step 3 from 360 to 360 + 30 = 390. In
    // mixolydian, Pitch(8) - Pitch(4) is 12 + 2 - 7 = 7, so cadences use degree 4. The 62 bars at
    // 124 last exactly 120 seconds.
    return {
        .Code = 'r',
        .Title = "Fenmoth - Bayou Shuffle",
        .Tempo = 124,
        .BeatsPerBar = 4,
        .Tonic = 67,
        .Mode = scales::Mixolydian,
        .VerseChords = {0, 3, 0, 6},
        .BridgeChords = {3, 6, 3, 4},
        .EpisodeChords = {5, 1, 6, 0},
        .Sevenths = true,
        .Lead = gm::Harmonica,
        .Counter = gm::TenorSax,
        .Harmony = gm::DrawbarOrgan,
        .Bass = gm::FingerBass,
        .Style = Accompaniment::Chords,
        .HarmonyRhythm = "x-..x-..x-..x-..",
        .BassLine = "r---t---f---a---",
        .BridgeBassLine = "r-u-t-f-o-f-t-a-",
        .Drums = {{drum::Kick, "x.....x.x.......", true},
                  {drum::Snare, "....X.......X...", false},
                  {drum::Ride, "X.x.X.x.X.x.X.x.", true},
                  {drum::Tambourine, "..x.X.x...x.X.x.", false},
                  {drum::Cowbell, "x.......x.......", false}},
        .Call =
            {{0, 2}, {2, 2}, {4, 4}, {6, 2}, {4, 2}, {2, 4}, {3, 2}, {2, 2}, {0, 4}, {R, 4}, {4, 2}, {2, 2}},
        .Answer = {{4, 4}, {4, 2}, {2, 2}, {3, 2}, {2, 2}, {0, 4}, {-1, 4}, {0, 12}},
        .Bridge = {{7, 6}, {6, 2}, {4, 8}, {2, 4}, {4, 4}, {0, 8}},
        .SwingTicks = 60,
        .Shape = Form::Song,
        .Level = 62,
    };
}

// Zorrath: fast heavy metal with chugging guitars and a double kick, B harmonic minor.
Theme Zorrath() {
    // The kick strikes on every eighth, eight times a bar, and the bass plays its root on those
    // same eight steps. The bridge bass runs twelve sixteenths on the root before its fifth and
    // the note that leads to the next chord. Only the Kick and RideBell lines are in the light
    // groove. The 62 bars at 172 last about 86.5 seconds, the shortest of the nine.
    return {
        .Code = 'g',
        .Title = "Zorrath - Furnace Gate",
        .Tempo = 172,
        .BeatsPerBar = 4,
        .Tonic = 59,
        .Mode = scales::HarmonicMinor,
        .VerseChords = {0, 5, 3, 4},
        .BridgeChords = {3, 4, 5, 4},
        .EpisodeChords = {0, 3, 5, 4},
        .Lead = gm::DistortionGuitar,
        .Counter = gm::BassAndLead,
        .Harmony = gm::OverdrivenGuitar,
        .Bass = gm::PickBass,
        .Style = Accompaniment::PowerChords,
        .HarmonyRhythm = "xxx.xxx.xx.xxxx.",
        .BassLine = "r.r.r.r.r.r.r.r.",
        .BridgeBassLine = "rrrrrrrrrrrrf.a.",
        .Drums = {{drum::Kick, "x.x.x.x.x.x.x.x.", true},
                  {drum::Snare, "....X.......X...", false},
                  {drum::RideBell, "X...X...X...X...", true},
                  {drum::ClosedHat, "..x...x...x...x.", false},
                  {drum::Crash, "X...............", false},
                  {drum::Splash, "........X.......", false}},
        .Call = {{0, 2},
                 {0, 2},
                 {2, 2},
                 {0, 2},
                 {3, 2},
                 {2, 2},
                 {1, 2},
                 {2, 2},
                 {4, 4},
                 {3, 2},
                 {2, 2},
                 {1, 4},
                 {0, 4}},
        .Answer = {{7, 2}, {6, 2}, {4, 2}, {6, 2}, {7, 4}, {4, 4}, {5, 2}, {4, 2}, {2, 2}, {1, 2}, {0, 8}},
        .Bridge = {{4, 4}, {2, 4}, {4, 4}, {5, 4}, {4, 8}, {2, 8}},
        .Shape = Form::Song,
        .Level = 58,
    };
}

// Yavrel: quick and elegant, a violin's runs over harpsichord, A harmonic minor.
Theme Yavrel() {
    // The Call opens with four one-step notes, a run of sixteenths rising from the chord's root,
    // and like the Answer and Bridge it still adds up to 32 steps. Only the Kick and ClosedHat
    // lines are marked for the light groove, so sections with Drums at 1 keep just those two. The
    // 60 rondo bars at 144 last exactly 100 seconds.
    return {
        .Code = 'i',
        .Title = "Yavrel - Silver Rapier",
        .Tempo = 144,
        .BeatsPerBar = 4,
        .Tonic = 69,
        .Mode = scales::HarmonicMinor,
        .VerseChords = {0, 3, 4, 0},
        .BridgeChords = {5, 3, 0, 4},
        .EpisodeChords = {3, 0, 4, 5},
        .Lead = gm::Violin,
        .Counter = gm::Flute,
        .Harmony = gm::Harpsichord,
        .Bass = gm::Cello,
        .Style = Accompaniment::Arpeggio,
        .HarmonyRhythm = "x.x.x.x.x.x.x.x.",
        .BassLine = "r.o.r.o.f.o.r.o.",
        .BridgeBassLine = "r.t.f.o.f.t.r.a.",
        .Drums = {{drum::Kick, "x.......x.......", true},
                  {drum::SideStick, "....x.......x...", false},
                  {drum::ClosedHat, "X.X.X.X.X.X.X.X.", true},
                  {drum::Tambourine, "....X.......X...", false},
                  {drum::Shaker, "gxgxgxgxgxgxgxgx", false}},
        .Call = {{0, 1},
                 {1, 1},
                 {2, 1},
                 {3, 1},
                 {4, 2},
                 {2, 2},
                 {7, 4},
                 {4, 4},
                 {5, 2},
                 {4, 2},
                 {3, 2},
                 {2, 2},
                 {1, 4},
                 {2, 4}},
        .Answer =
            {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {6, 2}, {4, 2}, {2, 4}, {3, 2}, {2, 2}, {1, 2}, {-1, 2}, {0, 8}},
        .Bridge = {{7, 8}, {6, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 8}},
        .Shape = Form::Rondo,
        .Level = 61,
    };
}

// Quellan: the last opponent, grand and ominous, brass and choir over strings and taiko-like toms, D minor.
Theme Quellan() {
    // LeadVelocity 112 replaces the default of 92 for this lead alone; every other theme keeps 92.
    // Its Kick and FloorTom lines are the only ones in the light groove, so quieter sections keep
    // that low pulse. The build form's 54 bars at 116 last about 111.7 seconds.
    return {
        .Code = 't',
        .Title = "Quellan - Throne of Storms",
        .Tempo = 116,
        .BeatsPerBar = 4,
        .Tonic = 62,
        .Mode = scales::NaturalMinor,
        .VerseChords = {0, 5, 6, 0},
        .BridgeChords = {5, 2, 6, 4},
        .EpisodeChords = {3, 6, 2, 5},
        .Lead = gm::Brass,
        .Counter = gm::Choir,
        .Harmony = gm::TremoloStrings,
        .Bass = gm::Contrabass,
        .Style = Accompaniment::Chords,
        .HarmonyRhythm = "x---------------",
        .BassLine = "r.r.r.r.r.r.f.a.",
        .BridgeBassLine = "r.rrf.r.r.rrf.a.",
        .Drums = {{drum::Kick, "X.....x...X.....", true},
                  {drum::FloorTom, "x..x..x.x..x..x.", true},
                  {drum::Snare, "........X.......", false},
                  {drum::Crash, "x...............", false},
                  {drum::Shaker, "X.x.X.x.X.x.X.x.", false},
                  {drum::Tambourine, "....X..x....X..x", false}},
        .Call = {{0, 6}, {1, 2}, {2, 4}, {4, 4}, {4, 6}, {3, 2}, {2, 8}},
        .Answer = {{7, 6}, {6, 2}, {4, 4}, {2, 4}, {3, 4}, {1, 4}, {0, 8}},
        .Bridge = {{0, 4}, {4, 4}, {7, 8}, {6, 4}, {5, 4}, {4, 8}},
        .Shape = Form::Build,
        .Level = 61,
        .LeadVelocity = 112,
    };
}
}  // namespace

const std::vector<Theme>& Themes() {
    // Built once, on the first call, as a function-local static, whose initialisation C++ makes
    // thread-safe. The returned reference stays valid until the program ends. The nine codes n, p,
    // s, u, m, r, g, i and t are all different, which keeps WriteMusic's file names apart. It also
    // gives each Score its own repeatable random stream, because Score seeds its generator from
    // the code.
    static const std::vector<Theme> themes = {Velodar(), Corvane(), Bexil(),  Dravet(), Lurieth(),
                                              Fenmoth(), Zorrath(), Yavrel(), Quellan()};
    return themes;
}

}  // namespace assetgen::music
