// `asset_report [PROGRAM_DIR]`: figures of the built art and sound, for judging them by numbers.
// Without an argument it reads the program folder of the build it belongs to.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "art_report.h"
#include "cell_edges.h"
#include "midi_reader.h"
#include "music_measures.h"
#include "music_render.h"
#include "sound_measures.h"

namespace {
using namespace talvara::asset_report;

constexpr char FighterCodes[] = {'n', 'p', 's', 'u', 'm', 'r', 'g', 'i', 't'};
const char* const EffectFiles[] = {"punch.wav", "bam1.wav",    "jumpk.wav", "jumpk2.wav", "dropthing.wav",
                                   "grid.wav",  "gridrun.wav", "grab.wav",  "block.wav",  "gridstop.wav"};

void ReportCells(const std::string& dir) {
    std::printf("Fighter cells whose drawing touches a cell edge\n");
    std::printf(
        "  The ground line is a cell's lowest pixel row. Feet stand on it, and a crouch may add a\n"
        "  knee or a hem: a cell may touch it with at most %d runs of opaque pixels, each at most\n"
        "  %d px wide. Any other contact counts: the top row, the left or right column, or a wider\n"
        "  contact with the lowest row (a body lying along it). Every sheet but the name plate,\n"
        "  the projectile's included. Rows: 0 faces right, 1 faces left.\n",
        FootRuns, FootWidth);
    size_t total = 0;
    for (char code : FighterCodes) {
        const std::vector<CellContact> contacts = CellsTouchingEdges(dir, code);
        total += contacts.size();
        std::printf("  %c: %zu\n", code, contacts.size());
        for (const CellContact& c : contacts)
            std::printf("    %-14s row %d cell %2d  %s\n", c.Sheet.c_str(), c.Row, c.Cell, c.Edges.c_str());
    }
    std::printf("  all fighters: %zu cells\n\n", total);
}

std::vector<Effect> ReportEffects(const std::string& dir) {
    std::printf("Sound effects\n");
    std::printf("  %-14s %7s %8s %6s %8s %7s %7s %9s\n", "file", "ms", "audible", "peak", "peak ms", ">1kHz",
                "1-4kHz", "band ms");
    std::vector<Effect> effects;
    for (const char* name : EffectFiles) {
        effects.push_back(ReadEffect(dir + "/" + name));
        const EffectFigures f = Measure(effects.back());
        std::printf("  %-14s %7.0f %8.0f %6d %8.1f %6.0f%% %6.0f%% %9.0f\n", name, f.Milliseconds,
                    f.AudibleMilliseconds, f.Peak, f.PeakMilliseconds, 100 * f.ShareAbove1k,
                    100 * f.Share1kTo4k, f.BandPeakMilliseconds);
    }
    std::printf(
        "  audible: until it stays 40 dB below its peak; >1kHz, 1-4kHz: share of the energy;\n"
        "  band ms: start of the loudest 5 ms of its 1-4 kHz band.\n\n");
    return effects;
}

void ReportMusic(const std::string& dir, const std::vector<Effect>& effects) {
    const std::string font = GameSoundFont();
    int loudestEffect = 0;
    for (const Effect& e : effects)
        for (int16_t s : e.Samples) loudestEffect = std::max(loudestEffect, std::abs(static_cast<int>(s)));
    std::printf("Music, rendered by FluidSynth with %s at gain %.1f (full volume)\n", font.c_str(),
                GameMusicGain);
    std::printf("  %-12s %5s %-28s %9s %7s %6s %6s %8s %10s %8s\n", "file", "s", "form", "lead bars",
                "clashes", "range", "peak", "clipped", "+effects", "headroom");
    for (char code : FighterCodes) {
        const std::string name = std::string("Music-") + code + ".mid";
        const MidiFile midi = ReadMidiFile(dir + "/" + name);
        StereoAudio audio = RenderMidi(dir + "/" + name, font, GameMusicGain);
        std::string form;
        for (const std::string& marker : SectionMarkers(midi)) form += marker.substr(0, 1);
        const LeadBars lead = CountLeadBars(midi);
        const double range = LoudnessRangeDb(midi, audio);
        const int peak = PeakOf(audio.Samples);
        const size_t alone = ClippedSamples(audio.Samples);
        MixOnTop(audio, effects, BusyFight(effects.size(), audio.Frames()));
        const size_t mixed = ClippedSamples(audio.Samples);
        std::printf("  %-12s %5.0f %-28s %4d/%-4d %7d %5.1fdB %6d %8zu %10zu %8d\n", name.c_str(),
                    midi.Seconds(), form.empty() ? "-" : form.c_str(), lead.Distinct, lead.Bars,
                    HeldSemitoneClashes(midi), range, peak, alone, mixed, 32767 - peak - loudestEffect);
    }
    std::printf(
        "  form: first letters of the section markers; lead bars: distinct/all bars where the lead starts\n"
        "  a note; clashes: lead notes of an eighth or longer a semitone from a harmony or bass note;\n"
        "  range: loudest minus quietest 8-bar stretch (RMS); clipped: samples at 16-bit full scale alone\n"
        "  and with a busy fight's effects on top (one every %.1f s per player, both players, every file\n"
        "  in turn, at full volume); headroom: 32767 minus the music's peak minus the loudest effect's "
        "peak,\n"
        "  so at least 0 means no single effect can clip the music wherever it lands.\n",
        BusyFightSpacingSeconds);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: asset_report [PROGRAM_DIR]\n");
        return 2;
    }
    const std::string dir = argc == 2 ? argv[1] : TALVARA_PROGRAM_DIR;
    try {
        ReportCells(dir);
        ReportFightArt(dir);
        ReportMusic(dir, ReportEffects(dir));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset_report: %s\n", e.what());
        return 1;
    }
    return 0;
}
