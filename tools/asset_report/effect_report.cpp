/*
 * Prints a table with one row per effect, taken from MeasureShape and from RepeatContrastDb at 67
 * and 100 ms, and then a legend that explains each column. Nothing is kept between effects, so
 * every row is measured on its own.
 */
#include "effect_report.h"

#include <cstdio>

#include "effect_shape.h"

namespace talvara::asset_report {

void ReportEffectShapes(const std::vector<Effect>& effects) {
    std::printf("Shape of each effect\n");
    // The header's field widths match the row format below, so the labels sit over their columns.
    std::printf("  %-14s %6s %6s %6s %6s %6s %6s %7s %5s %8s %6s %7s %7s\n", "file", "peak", "LUFS", "crest",
                "attack", "decay", "dies", "centre", "body", "DC", "end", "rep67", "rep100");
    for (const Effect& effect : effects) {
        const EffectShape s = MeasureShape(effect);
        // Body is printed as a percentage, 100 × BodyShare, with "%%" writing a literal percent
        // sign. The two repeat figures each rebuild the envelope, because RepeatContrastDb
        // computes its own.
        std::printf("  %-14s %6.1f %6.1f %6.1f %6.0f %6.0f %6.0f %7.0f %4.0f%% %8.5f %6.0f %7.1f %7.1f\n",
                    effect.Name.c_str(), s.PeakDbfs, s.LoudnessLufs, s.CrestDb, s.AttackMs, s.DecayMs,
                    s.DieAwayMs, s.CentroidHz, 100 * s.BodyShare, s.DcOffset, s.EndDb,
                    RepeatContrastDb(effect, 67), RepeatContrastDb(effect, 100));
    }
    std::printf(
        "  peak: dBFS; LUFS: its loudest 100 ms as the mixer plays it; crest: peak over the RMS of those\n"
        "  100 ms, dB; attack: ms for its 5 ms envelope to rise from 30 dB to 3 dB below its top; decay: ms\n"
        "  from the top until it stays 20 dB below; dies: ms from staying 30 dB below to staying 50 dB\n"
        "  below; centre: the energy's mean frequency, Hz; body: energy below 250 Hz; DC: mean sample,\n"
        "  share of full scale; end: the last 10 ms, dB below the peak;\n"
        "  rep67, rep100: played again 67 ms (4 passes) or 100 ms (6 passes) later, dB from what is left\n"
        "  of the first up to the second's onset.\n\n");
}

}  // namespace talvara::asset_report
