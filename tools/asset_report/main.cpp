// `asset_report [PROGRAM_DIR]`: figures of the built art and sound, for judging them by numbers.
// Without an argument it reads the program folder of the build it belongs to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include "art_report.h"
#include "cell_edges.h"
#include "effect_report.h"
#include "midi_reader.h"
#include "mix_measures.h"
#include "music_measures.h"
#include "music_render.h"
#include "sound_measures.h"

namespace {
using namespace talvara::asset_report;

// Prints a run of plain-text tables to standard output, each followed by a key to its columns.
// main reads the options, picks the program folder and calls the reports in an order the data
// needs. ReportEffects reads the sound effects once, and the same vector goes to the timbre, music
// and hits-over-music reports. Each music report renders the nine pieces named by FighterCodes
// again from their MIDI files, with the game's sound font and gain, so no report depends on
// another's render. Any std::exception from reading, rendering or writing ends the run with a
// message and exit status 1. --excerpts writes audio files instead of the tables.
constexpr char FighterCodes[] = {'n', 'p', 's', 'u', 'm', 'r', 'g', 'i', 't'};
// This order sets the order of the effects vector that every later report receives, and so the
// rows and columns of the timbre matrix.
const char* const EffectFiles[] = {"punch.wav", "bam1.wav",    "jumpk.wav", "jumpk2.wav", "dropthing.wav",
                                   "grid.wav",  "gridrun.wav", "grab.wav",  "block.wav",  "gridstop.wav"};

// For each fighter code it lists each cell CellsTouchingEdges returns, with sheet, row, cell index
// and touched edges, then a count over all fighters. The key is printed from FootRuns and
// FootWidth, so its text states the limits those constants hold.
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

// Reads each file in EffectFiles from the program folder and prints Measure's figures for it. It
// returns the effects in that order, so later reports measure the same samples without reading the
// files again. Shares print as percent: 0.25 prints as 25%.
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

// The effects judged as hits over the music: EffectFiles without the two grid sounds. Each name is
// looked up among the effects by Name, so each must also be in EffectFiles.
const char* const HitFiles[] = {"punch.wav", "bam1.wav", "jumpk.wav", "jumpk2.wav", "dropthing.wav", "grab.wav",
                                "block.wav", "gridstop.wav"};

// Prints the full square matrix of SpectralCorrelation, with both orders of every pair. The
// diagonal is printed but left out of the highest value, so an effect's match with itself never
// counts. With fewer than two effects the highest stays at its starting -1.
void ReportTimbres(const std::vector<Effect>& effects) {
    std::printf("Spectral correlation between effects (third-octave band amplitudes, 50 Hz-16 kHz)\n  %-13s", "");
    for (const Effect& e : effects) std::printf(" %8.8s", e.Name.c_str());
    std::printf("\n");
    double highest = -1;
    for (size_t a = 0; a < effects.size(); ++a) {
        std::printf("  %-13s", effects[a].Name.c_str());
        for (size_t b = 0; b < effects.size(); ++b) {
            const double r = SpectralCorrelation(effects[a], effects[b]);
            if (a != b) highest = std::max(highest, r);
            std::printf(" %8.2f", r);
        }
        std::printf("\n");
    }
    std::printf("  highest between two effects: %.2f\n\n", highest);
}

// Code 'n' gives DIR/Music-n.mid; ReportMusic builds the same name itself.
std::string PieceFile(const std::string& dir, char code) {
    return dir + "/Music-" + code + ".mid";
}

// Two tables per piece: the whole mix's figures, then each part rendered alone. The MIDI is read
// for the note and bar counts and rendered separately from the same path for the audio figures.
void ReportMix(const std::string& dir) {
    const std::string font = GameSoundFont();
    std::printf("Mix of each piece, rendered as above\n");
    std::printf("  %-12s %7s %7s %6s %6s %6s %7s %7s %6s %8s %8s\n", "file", "left", "right", "corr", "min10s",
                "mono", "LUFS", "loud", "4-10k", "4-bar", "harmony");
    for (char code : FighterCodes) {
        const MidiFile midi = ReadMidiFile(PieceFile(dir, code));
        const StereoAudio audio = RenderMidi(PieceFile(dir, code), font, GameMusicGain);
        const SideFigures sides = Sides(audio);
        const BassRootSequences roots = CountBassRootSequences(midi);
        const DistinctBars harmony = CountDistinctBars(midi, "Harmony");
        std::printf("  Music-%c.mid  %6.1fdB %6.1fdB %6.2f %6.2f %4.1fdB %7.1f %7.1f %5.1f%% %4d/%-3d %4d/%-3d\n",
                    code, sides.LeftDb, sides.RightDb, sides.Correlation, sides.LowestCorrelation, sides.MonoLossDb,
                    IntegratedLoudness(audio), LoudMoments(audio), 100 * EnergyShare(audio, 4000, 10000),
                    roots.Distinct, roots.Sequences, harmony.Distinct, harmony.Bars);
    }
    std::printf(
        "  left, right: RMS of each side; corr: left against right, whole piece; min10s: the lowest of its\n"
        "  10 s windows; mono: how much quieter (L + R) / 2 is than the stereo mix; LUFS: integrated\n"
        "  loudness (ITU BS.1770); loud: the loudness in 100 ms windows that its loudest tenth reaches;\n"
        "  4-10k: share of the energy; 4-bar: distinct/all 4-bar sequences of the bass's roots in the\n"
        "  marked sections; harmony: distinct/all bars of the harmony part.\n\n");

    // parts and channels pair by index. The fifth part, drums, is channel 9, the General MIDI
    // percussion channel (channel 10 when counting from one).
    const char* const parts[] = {"lead", "counter", "harmony", "bass", "drums"};
    const int channels[] = {0, 1, 2, 3, 9};
    std::printf("Each part alone in its place in the mix: RMS, dB of full scale (left/right), and its correlation\n");
    std::printf("  %-12s", "file");
    for (const char* part : parts) std::printf(" %19s", part);
    std::printf("\n");
    for (char code : FighterCodes) {
        std::printf("  Music-%c.mid ", code);
        for (int channel : channels) {
            // Each part is a full new render of the piece with only that channel, at the same
            // gain, so this table renders every piece five more times.
            const SideFigures f = Sides(RenderMidi(PieceFile(dir, code), font, GameMusicGain, channel));
            std::printf("  %5.1f/%5.1f %6.2f", f.LeftDb, f.RightDb, f.Correlation);
        }
        std::printf("\n");
    }
    std::printf("\n");
}

// Renders each piece once and keeps two figures per piece, its loud moments overall and in 1-4
// kHz. For each hit it prints the hit's peak short loudness minus each piece's figure, in LU. A
// hit peaking at -12 LUFS over a piece at -15 prints 3.0, and a positive figure means the hit
// stands above the music. The last column is the smallest difference over all pieces.
void ReportHitsOverMusic(const std::string& dir, const std::vector<Effect>& effects) {
    const std::string font = GameSoundFont();
    std::vector<double> musicAll, musicBand;
    for (char code : FighterCodes) {
        const StereoAudio audio = RenderMidi(PieceFile(dir, code), font, GameMusicGain);
        musicAll.push_back(LoudMoments(audio));
        musicBand.push_back(LoudMoments(Band(audio, 1000, 4000)));
    }
    std::printf("Each hit above each piece's loud moments, LU (overall / in 1-4 kHz)\n  %-13s", "");
    for (char code : FighterCodes) std::printf("  Music-%c   ", code);
    std::printf("  %11s\n", "least");
    for (const char* name : HitFiles) {
        // Uses the samples ReportEffects already read rather than reading the file again.
        const auto e = std::find_if(effects.begin(), effects.end(), [&](const Effect& x) { return x.Name == name; });
        const StereoAudio played = AsPlayed(*e);
        const double all = PeakShortLoudness(played), band = PeakShortLoudness(Band(played, 1000, 4000));
        std::printf("  %-13s", name);
        // Starting at infinity lets the first piece's difference always replace it.
        double leastAll = INFINITY, leastBand = INFINITY;
        for (size_t i = 0; i < musicAll.size(); ++i) {
            std::printf(" %5.1f/%5.1f", all - musicAll[i], band - musicBand[i]);
            leastAll = std::min(leastAll, all - musicAll[i]);
            leastBand = std::min(leastBand, band - musicBand[i]);
        }
        std::printf("  %5.1f/%5.1f\n", leastAll, leastBand);
    }
    std::printf(
        "  a hit: its loudest 100 ms (BS.1770 loudness), played on both sides as the mixer plays it;\n"
        "  a piece: the loudness in 100 ms windows that its loudest tenth reaches. Both at full volume.\n\n");
}

// The loudest 8 bars of each piece folded down to mono, as raw 32-bit float samples at 44100 Hz.
void WriteExcerpts(const std::string& dir, const std::string& to) {
    const std::string font = GameSoundFont();
    for (char code : FighterCodes) {
        const MidiFile midi = ReadMidiFile(PieceFile(dir, code));
        const StereoAudio audio = RenderMidi(PieceFile(dir, code), font, GameMusicGain);
        // LoudestStretch picks the stretch from the MIDI and the rendered audio together; only
        // those frames are folded to mono.
        const Stretch loudest = LoudestStretch(midi, audio);
        const std::vector<float> mono = MonoFoldDown(audio, loudest.FirstFrame, loudest.Frames);
        const std::string path = to + "/Music-" + code + ".f32";
        std::ofstream out(path, std::ios::binary);
        // The floats are written in the machine's own byte order with no header. A reader must
        // know the layout: 32-bit float, mono, RenderRate frames a second.
        out.write(reinterpret_cast<const char*>(mono.data()), static_cast<std::streamsize>(mono.size() * sizeof(float)));
        // The stream is checked once after the write, so a failed open and a short write both
        // throw here and stop the remaining pieces.
        if (!out) throw std::runtime_error(path + ": cannot write");
        // Frames divided by RenderRate gives seconds: 705600 frames at 44100 Hz print as 16.0 s.
        std::printf("%s: %.1f s from %.1f s\n", path.c_str(), static_cast<double>(loudest.Frames) / RenderRate,
                    static_cast<double>(loudest.FirstFrame) / RenderRate);
    }
}

// For each piece it prints form, bar and note counts, loudness range and peak. It then mixes a
// busy fight's effects into the rendered audio to count clipped samples with them on top.
void ReportMusic(const std::string& dir, const std::vector<Effect>& effects) {
    const std::string font = GameSoundFont();
    int loudestEffect = 0;
    for (const Effect& e : effects)
        for (int16_t s : e.Samples) loudestEffect = std::max(loudestEffect, std::abs(static_cast<int>(s)));
    std::printf("Music, rendered by FluidSynth with %s at gain %.1f (full volume)\n", font.c_str(),
                GameMusicGain);
    std::printf("  %-12s %5s %-28s %9s %7s %7s %5s %6s %6s %8s %10s %8s\n", "file", "s", "form", "lead bars",
                "clashes", "counter", "fills", "range", "peak", "clipped", "+effects", "headroom");
    for (char code : FighterCodes) {
        const std::string name = std::string("Music-") + code + ".mid";
        const MidiFile midi = ReadMidiFile(dir + "/" + name);
        StereoAudio audio = RenderMidi(dir + "/" + name, font, GameMusicGain);
        std::string form;
        // One letter per section marker: markers named Intro, A, B, A give IABA. A file without
        // markers prints -.
        for (const std::string& marker : SectionMarkers(midi)) form += marker.substr(0, 1);
        const DistinctBars lead = CountDistinctBars(midi, "Lead");
        const double range = LoudnessRangeDb(midi, audio);
        // Peak and clipping of the music alone must be measured here, before MixOnTop adds the
        // effects into audio itself.
        const int peak = PeakOf(audio.Samples);
        const size_t alone = ClippedSamples(audio.Samples);
        MixOnTop(audio, effects, BusyFight(effects.size(), audio.Frames()));
        const size_t mixed = ClippedSamples(audio.Samples);
        // Headroom example: a music peak of 20000 and a loudest effect of 12000 give 767. A
        // negative value means some effect landing on the music's peak could pass 32767.
        std::printf("  %-12s %5.0f %-28s %4d/%-4d %7d %6.0f%% %5d %5.1fdB %6d %8zu %10zu %8d\n", name.c_str(),
                    midi.Seconds(), form.empty() ? "-" : form.c_str(), lead.Distinct, lead.Bars,
                    HeldSemitoneClashes(midi), 100 * CounterCoverage(midi), DistinctSectionFills(midi), range,
                    peak, alone, mixed, 32767 - peak - loudestEffect);
    }
    std::printf(
        "  form: first letters of the section markers; lead bars: distinct/all bars where the lead starts\n"
        "  a note; clashes: lead notes of an eighth or longer a semitone from a harmony or bass note;\n"
        "  counter: share of the lead's bars where the counter part plays too; fills: distinct drum fills\n"
        "  closing the sections (second half of the bar before each section);\n"
        "  range: loudest minus quietest 8-bar stretch (RMS); clipped: samples at 16-bit full scale alone\n"
        "  and with a busy fight's effects on top (one every %.1f s per player, both players, every file\n"
        "  in turn, at full volume); headroom: 32767 minus the music's peak minus the loudest effect's "
        "peak,\n"
        "  so at least 0 means no single effect can clip the music wherever it lands.\n",
        BusyFightSpacingSeconds);
}
}  // namespace

// --sound is recognised only as the first argument, then --excerpts FOLDER; what is left may be at
// most one program folder. Exits with 2 on bad usage, 1 on any std::exception, 0 otherwise.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string excerpts;
    // Only the effects' figures and the music's, for tuning a piece without waiting on the art.
    bool soundOnly = false;
    if (!args.empty() && args[0] == "--sound") {
        soundOnly = true;
        args.erase(args.begin());
    }
    if (args.size() >= 2 && args[0] == "--excerpts") {
        excerpts = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: asset_report [--sound | --excerpts FOLDER] [PROGRAM_DIR]\n");
        return 2;
    }
    const std::string dir = args.empty() ? TALVARA_PROGRAM_DIR : args[0];
    try {
        // --excerpts writes its files and returns before any table is printed, even when --sound
        // is also given.
        if (!excerpts.empty()) {
            WriteExcerpts(dir, excerpts);
            return 0;
        }
        // The art reports need no sound, so --sound skips them.
        if (!soundOnly) {
            ReportCells(dir);
            ReportFightArt(dir);
        }
        // The effects are read even with --sound, because the music and hit reports need them.
        const std::vector<Effect> effects = ReportEffects(dir);
        if (!soundOnly) {
            ReportEffectShapes(effects);
            ReportTimbres(effects);
        }
        ReportMusic(dir, effects);
        ReportMix(dir);
        ReportHitsOverMusic(dir, effects);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset_report: %s\n", e.what());
        return 1;
    }
    return 0;
}
