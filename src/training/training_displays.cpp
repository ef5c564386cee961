// The training displays, placed around the fight: input histories down both sides, the frame
// meters along the bottom, the damage under the power bars, the reach at the fighters; and over
// them the state labels and the key card.
#include <string>

#include "training/training_session.h"

namespace talvara {
namespace {
constexpr int HistoryTop = 92, HistoryLine = 13;
constexpr int MeterLeft = 170, MeterTop = 436, MeterCell = 5, MeterRow = 12;
// Fighter cells are 140 pixels wide; the reach line runs from the middle of the attacker's.
constexpr int CellMiddle = 70;
// The key card stands over the middle of the stage, below the state labels.
constexpr int CardX = 111, CardY = 86;

// Relies on the Swatch values from Idle onward following MeterPhase's order, one swatch per phase.
Swatch BlockOf(MeterPhase phase) {
    return static_cast<Swatch>(static_cast<int>(Swatch::Idle) + static_cast<int>(phase));
}

// Builds one history line of 10 characters: the flags' letters (or "-" when none are held) padded
// to 7 columns, then the held count. For example, "LP" held 12 gives "LP     12 ".
std::string HistoryText(uint8_t bits, int16_t held) {
    std::string letters = ControlFlags::FromBits(bits).Letters();
    if (letters.empty()) letters = "-";
    std::string line = letters + std::string(7 - letters.size(), ' ') + std::to_string(held);
    return line + std::string(10 - line.size(), ' ');
}

// Zero and negative values get no plus sign: 3 gives "+3", -2 gives "-2".
std::string Signed(int value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}
}  // namespace

std::vector<OverlayBlit> TrainingSession::DisplayBlits() const {
    std::vector<OverlayBlit> out;
    // Nothing is drawn until the atlas is built, which Start does.
    if (!atlas_.Built()) return out;
    if (displays_.History) {
        for (int p = 0; p < 2; ++p) {
            const InputHistory& h = history_[p];
            // Player 2's column ends 4 pixels from the right of a 640-pixel width and is 10 glyphs
            // wide, matching HistoryText's line.
            const int x = p == 0 ? 4 : 640 - 4 - 10 * OverlayAtlas::GlyphWidth;
            for (int i = 0; i < h.Count; ++i)
                atlas_.Text(out, HistoryText(h.Bits[i], h.Held[i]), x, HistoryTop + i * HistoryLine,
                            i == 0 ? Ink::Yellow : Ink::White);
        }
    }
    if (displays_.Meter) {
        for (int p = 0; p < 2; ++p) {
            const int y = MeterTop + p * MeterRow;
            atlas_.Text(out, p == 0 ? "P1" : "P2", MeterLeft - 24, y - 1, Ink::White);
            atlas_.Fill(out, Swatch::Panel, MeterLeft - 1, y - 1, MeterLength * MeterCell + 1, MeterRow - 1);
            // Only the filled tail of the trail is drawn. Pass appends new phases at the back, so
            // with trailCount_ at 3 the last three cells appear and the row grows in from the
            // right.
            for (int i = MeterLength - trailCount_; i < MeterLength; ++i)
                atlas_.Fill(out, BlockOf(trail_[p][i]), MeterLeft + i * MeterCell, y, MeterCell - 1,
                            MeterRow - 3);
        }
        const FrameMeter& meter = round_.Meter;
        // Shown only once the meter has an advantage figure: green at zero or above, red below.
        if (meter.HasAdvantage)
            atlas_.Text(out, "ADVANTAGE P1 " + Signed(meter.Advantage), MeterLeft,
                        MeterTop + 2 * MeterRow + 1, meter.Advantage >= 0 ? Ink::Green : Ink::Red);
    }
    // Defender stays 0 until the round's first hit, so this line is hidden before it.
    if (displays_.Damage && round_.Hit.Defender != 0) {
        const LastHit& hit = round_.Hit;
        atlas_.Text(out,
                    "HIT ON P" + std::to_string(hit.Defender) + ": " + std::to_string(hit.Damage) +
                        "   COMBO: " + std::to_string(hit.ComboHits) +
                        (hit.ComboHits == 1 ? " HIT, " : " HITS, ") + std::to_string(hit.ComboDamage),
                    230, 40, Ink::Yellow);
    }
    if (displays_.Reach && reach_.ShownFor > 0) {
        // Attacker 1's bar runs right from the middle of its cell; attacker 2's runs left by
        // Range.
        const bool fromLeft = reach_.Attacker == 1;
        const int from = reach_.AttackerX + CellMiddle;
        const int y = reach_.Y + 8;
        // A blocked attack gets only the text. Otherwise a marker 3 pixels wide and 15 tall stands
        // at the defender's middle.
        if (reach_.Result != ReachResult::Blocked) {
            atlas_.Fill(out, Swatch::Reach, fromLeft ? from : from - reach_.Range, y, reach_.Range, 3);
            atlas_.Fill(out, reach_.Result == ReachResult::Hit ? Swatch::Air : Swatch::Miss,
                        reach_.DefenderX + CellMiddle - 1, y - 6, 3, 15);
        }
        // The distance appears only when Range is positive. For example, distance 64 with range 80
        // appends " (64 of 80 px)".
        const std::string text = ReachResultText(reach_.Result) +
                                 (reach_.Range > 0 ? " (" + std::to_string(reach_.Distance) + " of " +
                                                         std::to_string(reach_.Range) + " px)"
                                                   : std::string());
        atlas_.Text(out, text, from - static_cast<int>(text.size()) * OverlayAtlas::GlyphWidth / 2, y - 22,
                    reach_.Result == ReachResult::Hit ? Ink::Green : Ink::Red);
    }
    return out;
}

std::vector<std::string> TrainingSession::StateTexts() const {
    std::vector<std::string> texts;
    // The count is the number of passes recorded so far, so this text, and its plaque, changes
    // every pass.
    if (recording_ != 0)
        texts.push_back("REC slot " + std::to_string(recording_) + " · " +
                        std::to_string(slots_[recording_ - 1].size()));
    // An after-hit playback keeps its label while it waits for the dummy to recover, not only
    // while it plays.
    if (mode_ == DummyMode::Playback && (playing_ || playback_ == Playback::AfterHit)) {
        // Indexed by the Playback value, so this order has to follow that enum's.
        static constexpr const char* kinds[] = {"once", "loop", "random", "after hit"};
        texts.push_back("PLAY slot " + std::to_string(playSlot_) + " · " +
                        kinds[static_cast<size_t>(playback_)]);
    }
    if (speed_ == 2) texts.push_back("SPEED ½");
    if (speed_ == 4) texts.push_back("SPEED ¼");
    if (speed_ == 0) texts.push_back("STOP");
    if (delay_ > 0) texts.push_back("DELAY " + std::to_string(delay_) + (delay_ == 1 ? " pass" : " passes"));
    return texts;
}

std::vector<StateLabels::Placed> TrainingSession::PictureBlits() {
    std::vector<StateLabels::Placed> out = labels_.Place(StateTexts());
    // The key card comes last in the list, and only once its picture is prepared.
    if (keyCard_ && keyCardPicture_.Prepared()) out.push_back({&keyCardPicture_, CardX, CardY});
    return out;
}

}  // namespace talvara
