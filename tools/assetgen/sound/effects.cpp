// The fight's sound effects, each shaped for the moment it marks.
#include <algorithm>
#include <cmath>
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
// the music leaves room. A snap in its first milliseconds makes the blow land at once. Each hit cracks
// in its own narrow band, so no two sound alike. It goes on after the body's saturation, which would
// flatten the snap into the thump, and lasts until it has died away by 60 dB, so it never stops short.
Signal Crack(uint32_t seed, double hz, double decay, double q) {
    const Signal band = Filter(WhiteNoise(7 * decay, seed), Pass::Band, hz, hz * 0.85, q);
    Signal out = Decaying(band, 0.0004, decay);
    MixInto(out, Decaying(band, 0.0002, decay / 5), 1.5);
    return out;
}

// Scattered grains, each a click of random strength: the grit in a puff of dust.
Signal Grains(double seconds, uint32_t seed, double perSecond) {
    Noise noise(seed);
    Signal out(SamplesFor(seconds), 0);
    for (double& sample : out)
        if ((noise.Next() + 1) / 2 < perSecond / SampleRate) sample = noise.Next();
    return out;
}

// What carries a blow over loud music: the whole sound pressed gently together, so it stays loud for
// the tenth of a second the ear adds up, without a higher peak.
Signal Pressed(Signal signal, double drive) {
    double loudest = 0;
    for (double sample : signal) loudest = std::max(loudest, std::abs(sample));
    if (loudest > 0)
        for (double& sample : signal) sample /= loudest;
    Saturate(signal, drive);
    return signal;
}

// A punch, in three layers as a recorded one has them: the body's thump, dropping a little in pitch as
// the flesh gives; the glove's bright snap at 2.5 kHz; and the sleeve's short swish of cloth and air,
// fluttering as the fabric shakes. Pressed hard, it stays loud for its first tenth of a second, then is
// gone before the next punch can land.
Signal Punch() {
    Signal out = Decaying(Glide(0.12, 240, 140, 0.05), 0.001, 0.03);
    Saturate(out, 2);
    for (double& sample : out) sample *= 0.6;
    MixInto(out, Crack(11, 2500, 0.035, 3), 9);
    MixInto(out, Decaying(HighPass(WhiteNoise(0.03, 12), 5000), 0.0003, 0.006), 0.5);
    Signal cloth = Filter(WhiteNoise(0.09, 13), Pass::Band, 3500, 1500, 0.8);
    MixInto(cloth, Filter(Grains(0.09, 14, 1500), Pass::Band, 1800, 1800, 1), 1.5);
    Shape(cloth, {{0, 0}, {0.006, 1}, {0.03, 0.45}, {0.09, 0}});
    MixInto(out, cloth, 0.3);
    return Pressed(out, 3.5);
}

// A kick lands heavier and lower than a punch: a deep blow with a duller crack at 1.25 kHz on top. It
// holds for 50 ms and then drops away fast, so kicks landing a tenth of a second apart stay separate
// blows instead of one muddy roar; a low tail lingers under the next one.
Signal KickImpact() {
    Signal out = Decaying(Glide(0.34, 110, 60, 0.09), 0.002, 0.09);
    MixInto(out, Decaying(LowPass(WhiteNoise(0.2, 22), 250), 0.002, 0.05), 0.3);
    Saturate(out, 2.5);
    MixInto(out, Crack(21, 1250, 0.06, 3), 13);
    out = Pressed(out, 3);
    Shape(out, {{0.05, 1}, {0.1, 0.4}, {0.2, 0.3}, {0.34, 0.2}});
    return out;
}

// Player 1's flying kick: a whip-crack high up at 4 kHz over a body blow.
Signal JumpKickBright() {
    Signal out = Decaying(Glide(0.36, 110, 80, 0.12), 0.002, 0.05);
    Saturate(out, 2);
    MixInto(out, Crack(31, 4000, 0.05, 3.5), 14);
    MixInto(out, Decaying(HighPass(WhiteNoise(0.05, 33), 6000), 0.0005, 0.012), 0.8);
    return Pressed(out, 2.5);
}

// Player 2's flying kick: a heel driven down, darker than player 1's. A thick, low body with a pitch
// that sags, gritty in the low mids, and a crack at 1.4 kHz with a quick flam after it as the second
// foot follows. Both are done within 60 ms, so a second kick right after it still strikes clear.
Signal JumpKickDark() {
    Signal body = Glide(0.2, 150, 75, 0.06);
    Saturate(body, 3);
    Percussive(body, 0.002, 0.03);
    Signal grit = Decaying(Filter(WhiteNoise(0.2, 43), Pass::Band, 420, 280, 3), 0.002, 0.03);
    Ring(grit, 63, 0.3);
    Signal out;
    MixInto(out, body, 0.1);
    MixInto(out, grit, 5);
    MixInto(out, grit, 1.8, 0.028);
    Saturate(out, 2.5);
    MixInto(out, Crack(41, 1400, 0.04, 4), 3);
    MixInto(out, Crack(42, 1400, 0.015, 4), 1, 0.028);
    out = Pressed(out, 3.5);
    Shape(out, {{0.05, 1}, {0.075, 0.2}, {0.2, 0.1}});
    return out;
}

// Feet or a body meeting the floor: the scuff of first contact, a heavy sub-bass thud with the
// boards' knock, and dust that puffs up and settles, its gritty hiss darkening as it falls. The dust
// carries the landing over the music where the thud alone would be masked.
Signal LandingThump() {
    Signal out = Decaying(Glide(0.3, 60, 40, 0.08), 0.003, 0.07);
    MixInto(out, Decaying(Filter(WhiteNoise(0.2, 52), Pass::Band, 220, 160, 2), 0.001, 0.04), 0.8);
    Saturate(out, 2);
    for (double& sample : out) sample *= 0.75;
    Signal dust = Filter(WhiteNoise(0.45, 53), Pass::Band, 2400, 1000, 1);
    MixInto(dust, Filter(Grains(0.45, 54, 500), Pass::Band, 3000, 1200, 1), 2);
    Shape(dust, {{0, 0.3}, {0.008, 1}, {0.08, 0.7}, {0.2, 0.25}, {0.3, 0.08}, {0.4, 0.015}, {0.45, 0}});
    MixInto(out, dust, 3);
    MixInto(out, Crack(51, 1800, 0.02, 1.5), 4);
    return Pressed(out, 3.5);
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

// The throw: a whoosh of air that sweeps up as the projectile leaves, the charge letting go in a falling
// zap, and a push from below.
Signal Throw() {
    Signal out = Filter(WhiteNoise(0.55, 61), Pass::Band, 800, 3000, 1.5);
    Shape(out, {{0, 0}, {0.12, 1}, {0.3, 0.3}, {0.45, 0.06}, {0.55, 0}});
    MixInto(out, Decaying(LowPass(Glide(0.55, 1400, 260, 0.35, Wave::Saw), 4000), 0.003, 0.12), 0.35);
    MixInto(out, Decaying(Glide(0.2, 120, 50, 0.08), 0.002, 0.05), 0.15);
    return out;
}

// The projectile strikes: a buzzing zap that falls through the mids under an electric crackle high up,
// and the sizzling snap of the charge meeting the body at 3 kHz, which carries it over the music.
Signal ProjectileHit() {
    Signal crackle = Decaying(Filter(WhiteNoise(0.45, 72), Pass::Band, 6500, 5500, 2), 0.0005, 0.12);
    Ring(crackle, 73, 0.6);
    Signal out = Decaying(LowPass(Glide(0.45, 1100, 300, 0.3, Wave::Square), 6000), 0.0005, 0.1);
    MixInto(out, crackle, 5);
    out = Pressed(out, 2.5);
    Signal snap = Crack(74, 3500, 0.05, 5);
    Ring(snap, 97, 0.5);
    MixInto(out, snap, 6);
    return Pressed(out, 2);
}

// A blocked projectile: a hard, dull knock on the guard. Wooden partials damped within a few tens of
// milliseconds, the hard contact and the weight of the guard behind it; nothing rings on.
Signal BlockKnock() {
    Signal out = Partials(0.3, {{240, 1, 0.05}, {640, 0.8, 0.035}, {2250, 0.9, 0.025}, {2900, 0.5, 0.015}});
    MixInto(out, Decaying(LowPass(WhiteNoise(0.01, 81), 4000), 0.0002, 0.002), 0.8);
    MixInto(out, Decaying(Glide(0.15, 160, 100, 0.04), 0.002, 0.03), 0.6);
    MixInto(out, Crack(82, 2600, 0.02, 2), 3);
    return Pressed(out, 4.5);
}

// Two projectiles meet: a boom, a ringing burst, two zaps torn apart and a hiss of sparks. The boom
// stays under the ringing partials, which carry the clash over the music where the ear is keenest.
Signal Clash() {
    Signal out = Decaying(Glide(0.6, 90, 35, 0.2), 0.004, 0.15);
    for (double& sample : out) sample *= 0.6;
    MixInto(
        out,
        Partials(0.6,
                 {{311, 0.4, 0.2}, {467, 0.3, 0.15}, {733, 0.4, 0.1}, {1570, 0.3, 0.08}, {2390, 0.5, 0.06},
                  {2930, 0.9, 0.07}, {3410, 0.6, 0.05}}),
        1.5);
    MixInto(out, Decaying(LowPass(Glide(0.4, 700, 150, 0.25, Wave::Saw), 3000), 0.002, 0.12), 0.25);
    MixInto(out, Decaying(LowPass(Glide(0.4, 1100, 180, 0.25, Wave::Saw), 3000), 0.002, 0.12), 0.25);
    Saturate(out, 1.8);
    MixInto(out, Decaying(Filter(WhiteNoise(0.6, 92), Pass::High, 3000, 3000), 0.001, 0.08), 2);
    MixInto(out, Crack(90, 2000, 0.035, 0.9), 6);
    return Pressed(out, 2);
}

// Hits are the loudest; what sounds under a fight's hits (the wind-up, the throw, a landing) sits lower,
// so a hit landing on top of it over the music still stays below full scale.
constexpr double Hit = 1, Under = 0.55, Landing = 0.7;

struct Effect {
    const char* FileName;
    std::function<Signal()> Make;
    double FadeInSeconds;
    double FadeOutSeconds;
    double Level;  // of EffectPeak
    // The room it was struck in: how long its echoes take to die away, and how strong they come back.
    double RoomSeconds;
    double RoomWet;
};
}  // namespace

void WriteSoundEffects(const std::filesystem::path& dir) {
    const Effect effects[] = {
        {"punch.wav", Punch, 0.0015, 0.03, Hit, 0.12, 0.08},
        {"bam1.wav", KickImpact, 0.0015, 0.04, Hit, 0.15, 0.08},
        {"jumpk.wav", JumpKickBright, 0.001, 0.05, Hit, 0.15, 0.08},
        {"jumpk2.wav", JumpKickDark, 0.0015, 0.05, Hit, 0.15, 0.08},
        {"dropthing.wav", LandingThump, 0.003, 0.04, Landing, 0.15, 0.02},
        {"grid.wav", WindUpHum, 0.02, 0.06, Under, 0.03, 0.05},
        {"gridrun.wav", Throw, 0.003, 0.05, Under, 0.12, 0.08},
        {"grab.wav", ProjectileHit, 0.0015, 0.05, 0.9, 0.15, 0.08},
        {"block.wav", BlockKnock, 0.001, 0.06, Hit, 0.12, 0.08},
        {"gridstop.wav", Clash, 0.002, 0.08, Hit, 0.08, 0.1},
    };
    for (const Effect& effect : effects) {
        // The sound fades out before the room takes it, so its end does not stop short inside the echoes.
        Signal dry = effect.Make();
        const double seconds = static_cast<double>(dry.size()) / SampleRate;
        Shape(dry, {{seconds - effect.FadeOutSeconds, 1}, {seconds, 0}});
        WriteWav(dir / effect.FileName,
                 Finish(Room(dry, effect.RoomSeconds, effect.RoomWet, 99), effect.FadeInSeconds,
                        effect.FadeOutSeconds, effect.Level * EffectPeak),
                 SampleRate);
    }
}

}  // namespace assetgen
