// The fight's sound effects, each shaped for the moment it marks.
#include <functional>

#include "generators.h"
#include "sound/filters.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"

namespace assetgen {
namespace {
using namespace synth;

Signal Decaying(Signal signal, double attack, double decay) {
    Percussive(signal, attack, decay);
    return signal;
}

// The crack every hit opens with: a burst of noise in the 1-4 kHz band, where the ear is keenest and
// the music leaves room. A snap in its first milliseconds makes the blow land at once. It goes on
// after the body's saturation, which would flatten the snap into the thump.
// It lasts until it has died away by 60 dB, so it never stops short.
Signal Crack(uint32_t seed, double hz, double decay, double q = 1.2) {
    const Signal band = Filter(WhiteNoise(7 * decay, seed), Pass::Band, hz, hz * 0.8, q);
    Signal out = Decaying(band, 0.0004, decay);
    MixInto(out, Decaying(band, 0.0002, decay / 5), 1.5);
    return out;
}

// A punch: a quick, bright smack of the glove over a small thump; shorter and higher than a kick.
Signal Punch() {
    Signal out = Decaying(Glide(0.14, 260, 110, 0.04), 0.001, 0.025);
    MixInto(out, Decaying(HighPass(WhiteNoise(0.03, 12), 3500), 0.0003, 0.004), 0.5);
    Saturate(out, 1.8);
    MixInto(out, Crack(11, 2600, 0.02), 3.5);
    return out;
}

// A kick lands heavier and lower than a punch: a deep blow that rings on, with a duller crack on top.
Signal KickImpact() {
    Signal out = Decaying(Glide(0.34, 150, 45, 0.09), 0.002, 0.07);
    MixInto(out, Decaying(Glide(0.34, 75, 40, 0.1, Wave::Triangle), 0.004, 0.08), 0.4);
    MixInto(out, Decaying(LowPass(WhiteNoise(0.2, 22), 300), 0.002, 0.05), 0.4);
    Saturate(out, 2.2);
    MixInto(out, Crack(21, 1500, 0.05, 0.9), 3.7);
    return out;
}

// Player 1's flying kick: a bright whip-crack over a deep body blow.
Signal JumpKickBright() {
    Signal out = Decaying(Glide(0.42, 240, 60, 0.12), 0.002, 0.09);
    MixInto(out, Decaying(HighPass(WhiteNoise(0.03, 33), 2500), 0.0005, 0.006), 0.8);
    MixInto(out, Decaying(LowPass(Glide(0.1, 480, 200, 0.05, Wave::Square), 1500), 0.001, 0.03), 0.25);
    MixInto(out, Decaying(LowPass(WhiteNoise(0.42, 32), 250), 0.004, 0.1), 0.4);
    Saturate(out, 2);
    MixInto(out, Crack(31, 3200, 0.04, 1.5), 3.7);
    return out;
}

// Player 2's flying kick: a darker double blow with a gritty tail, so the two players sound apart.
// The first blow is the loud one, so the sound strikes at once.
Signal JumpKickDark() {
    const Signal blow = Decaying(Glide(0.4, 170, 48, 0.1), 0.002, 0.08);
    Signal out;
    MixInto(out, blow, 1);
    MixInto(out, blow, 0.3, 0.06);
    Signal grit = Decaying(Filter(WhiteNoise(0.4, 43), Pass::Band, 1100, 500, 2), 0.002, 0.06);
    Ring(grit, 63, 0.5);
    MixInto(out, grit, 0.6);
    Saturate(out, 2.5);
    MixInto(out, Crack(41, 1800, 0.05, 1), 4);
    MixInto(out, Crack(42, 1400, 0.015, 1), 0.4, 0.06);
    return out;
}

// Feet or a body meeting the floor: a low thump with the slap of the boards and a puff of dust.
Signal LandingThump() {
    Signal out = Decaying(Glide(0.3, 95, 40, 0.08), 0.003, 0.06);
    MixInto(out, Decaying(Filter(WhiteNoise(0.3, 52), Pass::Low, 1200, 200), 0.003, 0.05), 0.4);
    MixInto(out, Decaying(Filter(WhiteNoise(0.1, 53), Pass::Band, 3000, 3000, 1), 0.002, 0.03), 0.3);
    Saturate(out, 1.5);
    MixInto(out, Crack(51, 1300, 0.04, 0.9), 3.1);
    return out;
}

// The wind-up: a rising, buzzing hum that swells as the power gathers. It starts in the wind-up's
// third cell, about 22 passes (0.37 s at 60 passes a second) before the throw, and peaks just before it.
Signal WindUpHum() {
    constexpr double length = 0.36;
    Signal out = Glide(length, 110, 165, length, Wave::Saw);
    MixInto(out, Glide(length, 110.8, 166.2, length, Wave::Saw), 0.8);
    MixInto(out, Glide(length, 219.3, 329, length, Wave::Saw), 0.4);
    out = Filter(out, Pass::Low, 300, 2500, 1.5);
    MixInto(out, Glide(length, 55, 82.5, length), 0.6);
    Ring(out, 18, 0.3);
    Shape(out, {{0, 0.1}, {0.28, 1}, {length, 0.5}});
    return out;
}

// The throw: a whoosh that opens up, a falling zap and a push from below.
Signal Throw() {
    Signal out = Filter(WhiteNoise(0.5, 61), Pass::Band, 400, 3500, 3);
    Shape(out, {{0, 0}, {0.12, 1}, {0.5, 0}});
    MixInto(out, Decaying(LowPass(Glide(0.5, 1400, 260, 0.35, Wave::Saw), 4000), 0.003, 0.16), 0.35);
    MixInto(out, Decaying(Glide(0.2, 120, 50, 0.08), 0.002, 0.05), 0.6);
    return out;
}

// The projectile strikes: a burst, an electric crackle and a falling zap.
Signal ProjectileHit() {
    Signal out = Decaying(Glide(0.45, 160, 45, 0.1), 0.002, 0.09);
    MixInto(out, Decaying(LowPass(WhiteNoise(0.3, 71), 2000), 0.001, 0.05), 0.8);
    Signal crackle = Decaying(Filter(WhiteNoise(0.45, 72), Pass::Band, 2500, 800, 1.5), 0.002, 0.15);
    Ring(crackle, 73, 1);
    MixInto(out, crackle, 0.9);
    MixInto(out, Decaying(LowPass(Glide(0.45, 900, 120, 0.3, Wave::Square), 3000), 0.002, 0.12), 0.3);
    Saturate(out, 2);
    MixInto(out, Crack(70, 2200, 0.025, 1), 3.7);
    return out;
}

// A blocked projectile: struck metal, inharmonic partials that ring and fade.
Signal BlockClang() {
    Signal out = Partials(
        0.4, {{523, 1, 0.12}, {1247, 0.6, 0.08}, {1890, 0.5, 0.06}, {2731, 0.35, 0.05}, {3560, 0.2, 0.03}});
    MixInto(out, Decaying(HighPass(WhiteNoise(0.02, 81), 3000), 0.0005, 0.004), 0.6);
    MixInto(out, Decaying(Glide(0.1, 200, 90, 0.04), 0.001, 0.03), 0.4);
    return out;
}

// Two projectiles meet: a boom, a ringing burst and two zaps torn apart.
Signal Clash() {
    Signal out = Decaying(Glide(0.6, 90, 35, 0.2), 0.004, 0.15);
    MixInto(out, Decaying(Filter(WhiteNoise(0.6, 91), Pass::Low, 1800, 300), 0.002, 0.18), 0.8);
    MixInto(
        out,
        Partials(0.6,
                 {{311, 0.6, 0.2}, {467, 0.5, 0.15}, {733, 0.4, 0.1}, {1570, 0.5, 0.08}, {2390, 0.4, 0.06}}),
        0.6);
    MixInto(out, Decaying(LowPass(Glide(0.4, 700, 150, 0.25, Wave::Saw), 3000), 0.002, 0.12), 0.25);
    MixInto(out, Decaying(LowPass(Glide(0.4, 1100, 180, 0.25, Wave::Saw), 3000), 0.002, 0.12), 0.25);
    Saturate(out, 1.8);
    MixInto(out, Crack(90, 2000, 0.035, 0.9), 4);
    return out;
}

// Hits are the loudest; what sounds under a fight's hits (the wind-up, the throw, a landing) sits lower,
// so a hit landing on top of it over the music still stays below full scale.
constexpr double Hit = 1, Under = 0.55, Landing = 0.8;

struct Effect {
    const char* FileName;
    std::function<Signal()> Make;
    double FadeInSeconds;
    double FadeOutSeconds;
    double Level;  // of EffectPeak
};
}  // namespace

void WriteSoundEffects(const std::filesystem::path& dir) {
    const Effect effects[] = {
        {"punch.wav", Punch, 0.0015, 0.03, Hit},
        {"bam1.wav", KickImpact, 0.0015, 0.04, Hit},
        {"jumpk.wav", JumpKickBright, 0.001, 0.05, Hit},
        {"jumpk2.wav", JumpKickDark, 0.0015, 0.05, Hit},
        {"dropthing.wav", LandingThump, 0.003, 0.04, Landing},
        {"grid.wav", WindUpHum, 0.02, 0.06, Under},
        {"gridrun.wav", Throw, 0.003, 0.05, Under},
        {"grab.wav", ProjectileHit, 0.0015, 0.05, Hit},
        {"block.wav", BlockClang, 0.001, 0.06, Hit},
        {"gridstop.wav", Clash, 0.002, 0.08, Hit},
    };
    for (const Effect& effect : effects)
        WriteWav(
            dir / effect.FileName,
            Finish(effect.Make(), effect.FadeInSeconds, effect.FadeOutSeconds, effect.Level * EffectPeak),
            SampleRate);
}

}  // namespace assetgen
