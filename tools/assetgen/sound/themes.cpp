// One theme per fighter, each with its own tempo, key, band and tunes.
#include "sound/theme.h"

namespace assetgen::music {
namespace {
constexpr int R = Rest;

// Velodar: heroic rock, driving and bright, E minor.
Theme Velodar() {
    return {'n', "Velodar - Steel Dawn", 152, 4, 64, scales::NaturalMinor,
            {0, 5, 2, 6}, {3, 5, 0, 4}, false,
            gm::OverdrivenGuitar, gm::Strings, gm::DistortionGuitar, gm::PickBass,
            Accompaniment::PowerChords, "x-x-x-xx-x-x-xx-", "r-r-r-r-r-r-o-a-",
            {{drum::Kick, "x.....x.x.......", true},
             {drum::Snare, "....X.......X..g", false},
             {drum::ClosedHat, "x.x.x.x.x.x.x.x.", true}},
            {{0, 4}, {2, 2}, {4, 2}, {7, 6}, {6, 2}, {4, 4}, {2, 2}, {4, 2}, {3, 4}, {2, 4}},
            {{4, 4}, {5, 2}, {4, 2}, {2, 4}, {0, 4}, {1, 4}, {2, 4}, {0, 8}},
            {{0, 2}, {2, 2}, {4, 2}, {7, 2}, {6, 4}, {4, 4}, {5, 6}, {4, 2}, {2, 8}},
            0};
}

// Corvane: dark, pulsing synth music with a church organ, D harmonic minor.
Theme Corvane() {
    return {'p', "Corvane - Black Cathedral", 134, 4, 62, scales::HarmonicMinor,
            {0, 5, 3, 4}, {3, 0, 5, 4}, false,
            gm::SawLead, gm::ChurchOrgan, gm::SynthStrings, gm::SynthBass,
            Accompaniment::Arpeggio, "xxxxxxxxxxxxxxxx", "r.r.o.r.r.r.o.r.",
            {{drum::Kick, "X...x...X...x...", true},
             {drum::Clap, "....x.......x...", false},
             {drum::ClosedHat, "..x...x...x...x.", true},
             {drum::OpenHat, "..............x.", false}},
            {{0, 2}, {2, 2}, {4, 2}, {2, 2}, {0, 2}, {2, 2}, {4, 2}, {7, 2}, {6, 4}, {4, 4}, {2, 4}, {4, 4}},
            {{7, 6}, {6, 2}, {4, 4}, {2, 4}, {3, 2}, {2, 2}, {1, 2}, {2, 2}, {0, 8}},
            {{4, 8}, {5, 4}, {4, 4}, {2, 8}, {1, 4}, {0, 4}},
            0};
}

// Bexil: funky and cheeky, saxophone over electric piano, A dorian.
Theme Bexil() {
    return {'s', "Bexil - Back Alley Groove", 112, 4, 69, scales::Dorian,
            {0, 3, 6, 3}, {2, 6, 3, 4}, true,
            gm::AltoSax, gm::Brass, gm::ElectricPiano, gm::SlapBass,
            Accompaniment::Chords, "..x-..x..x-...x.", "r..r..o.r.r..f.a",
            {{drum::Kick, "x.....x...x..x..", true},
             {drum::Snare, "....X..g.g..X..g", false},
             {drum::ClosedHat, "xxxxxxxxxxxxxxxx", true},
             {drum::Tambourine, "....x.......x...", false}},
            {{0, 2}, {2, 1}, {4, 1}, {6, 2}, {4, 2}, {0, 4}, {R, 2}, {2, 2},
             {2, 2}, {4, 2}, {3, 2}, {2, 2}, {0, 6}, {R, 2}},
            {{7, 3}, {6, 1}, {4, 2}, {2, 2}, {4, 4}, {R, 4}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {0, 8}},
            {{4, 4}, {4, 2}, {5, 2}, {4, 4}, {2, 4}, {0, 3}, {2, 3}, {4, 2}, {6, 4}, {4, 4}},
            0};
}

// Dravet: a military march, trumpet fanfares over strings and tuba, C harmonic minor.
Theme Dravet() {
    return {'u', "Dravet - Iron March", 104, 4, 60, scales::HarmonicMinor,
            {0, 3, 4, 0}, {5, 3, 0, 4}, false,
            gm::Trumpet, gm::FrenchHorn, gm::Strings, gm::Tuba,
            Accompaniment::Chords, "x---------------", "r-------f-------",
            {{drum::Kick, "x.......x.......", true},
             {drum::Snare, "x..xx...x..xx.x.", true},
             {drum::Crash, "........x.......", false}},
            {{0, 3}, {0, 1}, {0, 4}, {4, 4}, {2, 4}, {4, 3}, {4, 1}, {7, 8}, {4, 4}},
            {{4, 3}, {3, 1}, {2, 4}, {1, 4}, {2, 4}, {0, 3}, {1, 1}, {2, 4}, {0, 8}},
            {{0, 8}, {2, 4}, {4, 4}, {4, 4}, {3, 4}, {2, 8}},
            0};
}

// Lurieth: mystic and swaying in three, flute and sitar over harp, E phrygian.
Theme Lurieth() {
    return {'m', "Lurieth - Mirage Temple", 96, 3, 64, scales::Phrygian,
            {0, 1, 0, 6}, {5, 3, 1, 0}, false,
            gm::PanFlute, gm::Sitar, gm::Harp, gm::FretlessBass,
            Accompaniment::Arpeggio, "x.x.x.x.x.x.", "r-----f---a-",
            {{drum::FloorTom, "x.....x..x..", true},
             {drum::HighConga, "...x..x....x", true},
             {drum::Tambourine, "....x.......", false},
             {drum::Shaker, "x.xxx.xxx.xx", false}},
            {{0, 4}, {1, 2}, {2, 2}, {4, 4}, {2, 4}, {1, 2}, {0, 2}, {-1, 4}},
            {{4, 6}, {3, 2}, {2, 4}, {0, 12}},
            {{2, 2}, {4, 2}, {7, 4}, {6, 4}, {4, 6}, {2, 2}, {0, 4}},
            0};
}

// Fenmoth: a swampy shuffle, harmonica and organ, G mixolydian.
Theme Fenmoth() {
    return {'r', "Fenmoth - Bayou Shuffle", 124, 4, 67, scales::Mixolydian,
            {0, 3, 0, 6}, {3, 6, 3, 4}, true,
            gm::Harmonica, gm::TenorSax, gm::RockOrgan, gm::FingerBass,
            Accompaniment::Chords, "x-..x-..x-..x-..", "r---t---f---a---",
            {{drum::Kick, "x.....x.x.......", true},
             {drum::Snare, "....X.......X...", false},
             {drum::Ride, "x.x.x.x.x.x.x.x.", true},
             {drum::Cowbell, "x.......x.......", false}},
            {{0, 2}, {2, 2}, {4, 4}, {6, 2}, {4, 2}, {2, 4}, {3, 2}, {2, 2}, {0, 4}, {R, 4}, {4, 2}, {2, 2}},
            {{4, 4}, {4, 2}, {2, 2}, {3, 2}, {2, 2}, {0, 4}, {-1, 4}, {0, 12}},
            {{7, 6}, {6, 2}, {4, 8}, {2, 4}, {4, 4}, {0, 8}},
            60};
}

// Zorrath: fast heavy metal with galloping guitars, B harmonic minor.
Theme Zorrath() {
    return {'g', "Zorrath - Furnace Gate", 172, 4, 59, scales::HarmonicMinor,
            {0, 5, 3, 4}, {3, 4, 5, 4}, false,
            gm::DistortionGuitar, gm::SawLead, gm::OverdrivenGuitar, gm::PickBass,
            Accompaniment::PowerChords, "xxx.xxx.xx.xxxx.", "r.r.r.r.r.r.r.r.",
            {{drum::Kick, "x.x.x.x.x.x.x.x.", true},
             {drum::Snare, "....X.......X...", false},
             {drum::Ride, "x...x...x...x...", true}},
            {{0, 2}, {0, 2}, {2, 2}, {0, 2}, {3, 2}, {2, 2}, {1, 2}, {2, 2}, {4, 4}, {3, 2}, {2, 2}, {1, 4}, {0, 4}},
            {{7, 2}, {6, 2}, {4, 2}, {6, 2}, {7, 4}, {4, 4}, {5, 2}, {4, 2}, {2, 2}, {1, 2}, {0, 8}},
            {{4, 4}, {2, 4}, {4, 4}, {5, 4}, {4, 8}, {2, 8}},
            0};
}

// Yavrel: quick and elegant, a violin's runs over harpsichord, A harmonic minor.
Theme Yavrel() {
    return {'i', "Yavrel - Silver Rapier", 144, 4, 69, scales::HarmonicMinor,
            {0, 3, 4, 0}, {5, 3, 0, 4}, false,
            gm::Violin, gm::Flute, gm::Harpsichord, gm::Cello,
            Accompaniment::Arpeggio, "x.x.x.x.x.x.x.x.", "r.o.r.o.f.o.r.o.",
            {{drum::Kick, "x.......x.......", true},
             {drum::SideStick, "....x.......x...", false},
             {drum::ClosedHat, "x.x.x.x.x.x.x.x.", true}},
            {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {2, 2}, {7, 4}, {4, 4}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 4}, {2, 4}},
            {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {6, 2}, {4, 2}, {2, 4}, {3, 2}, {2, 2}, {1, 2}, {-1, 2}, {0, 8}},
            {{7, 8}, {6, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 8}},
            0};
}

// Quellan: the last opponent, grand and ominous, brass and choir over strings, D minor.
Theme Quellan() {
    return {'t', "Quellan - Throne of Storms", 116, 4, 62, scales::NaturalMinor,
            {0, 5, 6, 0}, {5, 2, 6, 4}, false,
            gm::Brass, gm::Choir, gm::Strings, gm::Contrabass,
            Accompaniment::Chords, "x---------------", "r.r.r.r.r.r.f.a.",
            {{drum::Kick, "X.....x...X.....", true},
             {drum::FloorTom, "x..x..x.x..x..x.", true},
             {drum::Snare, "........X.......", false},
             {drum::Crash, "x...............", false}},
            {{0, 6}, {1, 2}, {2, 4}, {4, 4}, {4, 6}, {3, 2}, {2, 8}},
            {{7, 6}, {6, 2}, {4, 4}, {2, 4}, {3, 4}, {1, 4}, {0, 8}},
            {{0, 4}, {4, 4}, {7, 8}, {6, 4}, {5, 4}, {4, 8}},
            0};
}
}  // namespace

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {Velodar(), Corvane(), Bexil(),   Dravet(), Lurieth(),
                                              Fenmoth(), Zorrath(), Yavrel(), Quellan()};
    return themes;
}

}  // namespace assetgen::music
