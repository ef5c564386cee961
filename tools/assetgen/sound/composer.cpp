/*
 * Compose builds a Score from the theme and rejects pieces shorter than 72 seconds. It writes a
 * conductor track with tempo, time signature and a marker per section. Part sets up each of the
 * five instrument tracks, then the Write functions fill them from the same score. Every track is
 * then ended at the bar line after the last bar.
 */
#include "sound/composer.h"

#include <stdexcept>

#include "sound/score.h"

namespace assetgen::music {
namespace {
// A piece plays once and must outlast a whole round and its close.
constexpr double ShortestPieceSeconds = 72;

// Channel 9 is the General MIDI percussion channel, numbered 10 by players.
enum Channel { LeadChannel = 0, CounterChannel = 1, HarmonyChannel = 2, BassChannel = 3, DrumChannel = 9 };

midi::Track Part(const Score& score, const std::string& name, int channel, int program, int volume, int pan,
                 int reverb) {
    midi::Track track;
    track.Name(name);
    // The drum channel's sounds are fixed by note number, so it gets no program change.
    if (channel != DrumChannel) track.Program(0, channel, program);
    // Controller 7 is channel volume, scaled by the theme's Level percent: volume 88 at Level 50
    // gives 44.
    track.Controller(0, channel, 7, volume * score.Character().Level / 100);
    track.Controller(0, channel, 10, pan);
    track.Controller(0, channel, 91, reverb);
    // Each section sets its loudness at its first tick, before its first notes.
    for (const Section& section : score.Form())
        track.Controller(score.Tick(section.FirstBar, 0), channel, 11, section.Expression);
    return track;
}
}  // namespace

std::vector<midi::Track> Compose(const Theme& theme) {
    Score score(theme);
    if (score.Seconds() < ShortestPieceSeconds)
        throw std::logic_error(theme.Title + " is too short: " + std::to_string(score.Seconds()) + " s");

    midi::Track conductor;
    conductor.Name(theme.Title);
    conductor.Tempo(0, theme.Tempo);
    conductor.TimeSignature(0, theme.BeatsPerBar);
    for (const Section& section : score.Form())
        conductor.Marker(score.Tick(section.FirstBar, 0), section.Name);

    midi::Track lead = Part(score, "Lead", LeadChannel, theme.Lead, theme.LeadVolume, 64, 50);
    midi::Track counter = Part(score, "Counter", CounterChannel, theme.Counter, theme.CounterVolume, 48, 60);
    midi::Track harmony = Part(score, "Harmony", HarmonyChannel, theme.Harmony, theme.HarmonyVolume, 88, 60);
    // Pan 64 is centre; the counter at 48 leans left and the harmony at 88 leans right.
    midi::Track bass = Part(score, "Bass", BassChannel, theme.Bass, 88, 64, 20);
    midi::Track drums = Part(score, "Drums", DrumChannel, 0, theme.DrumVolume, theme.DrumPan, 30);
    WriteLeadAndCounter(score, lead, LeadChannel, counter, CounterChannel);
    WriteHarmony(score, harmony, HarmonyChannel);
    WriteBass(score, bass, BassChannel);
    WriteDrums(score, drums);

    std::vector<midi::Track> tracks = {conductor, lead, counter, harmony, bass, drums};
    // The tick of step 0 in bar TotalBars is the bar line just after the last bar.
    const uint32_t end = score.Tick(score.TotalBars(), 0);
    for (midi::Track& track : tracks) track.EndAt(end);
    return tracks;
}

}  // namespace assetgen::music
