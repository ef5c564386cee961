/*
 * Turns state texts into plaque pictures and lays them out in one centred row. Each distinct text
 * is rendered once and cached in a map keyed by that text. Place empties the whole cache once it
 * holds more than MostKept plaques, which is why its pictures last only until the next call.
 */
#include "training/state_labels.h"

#include "platform/backend.h"
#include "platform/font_text.h"

namespace talvara {
namespace {
constexpr int Top = 60, Gap = 8, Height = 22, PaddingX = 9;
// A recording's counter changes every pass: old plaques go once there are this many.
constexpr size_t MostKept = 16;

// The ink follows the prefixes StateTexts uses: recording and playback labels each get their own
// colour, and every other label gets the third.
uint16_t InkOf(const std::string& text) {
    if (text.starts_with("REC")) return platform::Rgb565(255, 110, 90);
    if (text.starts_with("PLAY")) return platform::Rgb565(130, 235, 130);
    return platform::Rgb565(255, 220, 60);
}
}  // namespace

const platform::Surface& StateLabels::Plaque(const std::string& text) {
    if (auto found = plaques_.find(text); found != plaques_.end()) return found->second;
    const platform::TextMask mask = platform::RenderText("DejaVu Sans", 14, true, text);
    platform::Surface plaque(mask.Width + 2 * PaddingX, Height, "training-label");
    // Dark lacquer in a gold edge, as the option screens' panel.
    plaque.Fill(platform::Rgb565(236, 196, 96));
    plaque.FillRect({1, 1, plaque.Width() - 1, Height - 1}, platform::Rgb565(58, 14, 10));
    platform::BlendText(plaque, mask, PaddingX, (Height - mask.Height) / 2, Height, InkOf(text));
    plaque.PrepareColourKey();
    // The returned reference points into a map node, which stays in place until Place clears the
    // map.
    return plaques_.emplace(text, std::move(plaque)).first->second;
}

std::vector<StateLabels::Placed> StateLabels::Place(const std::vector<std::string>& texts) {
    if (plaques_.size() > MostKept) plaques_.clear();
    std::vector<Placed> placed;
    int width = 0;
    for (const std::string& text : texts) {
        const platform::Surface& plaque = Plaque(text);
        placed.push_back({&plaque, width, Top});
        width += plaque.Width() + Gap;
    }
    // The loop leaves one gap too many, which is removed here. For example, plaques 60 and 80 wide
    // give 156 − 8 = 148, so the row starts at (ScreenWidth − 148) / 2.
    const int left = (platform::ScreenWidth - (width - Gap)) / 2;
    for (Placed& p : placed) p.X += left;
    return placed;
}

}  // namespace talvara
