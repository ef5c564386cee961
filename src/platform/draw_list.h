#pragma once
#include <vector>

#include "platform/surface.h"

namespace talvara::platform {

// A pass's colour-keyed blits, checked as they come and copied together at its end, so that each
// screen pixel is copied once: from the last blit back, only the opaque runs of each picture's rows
// that no later blit has covered. The result is the same, pixel for pixel, as blitting each in turn.
//
// The list keeps the blits of the frame it drew last. Drawing into the same target again, it
// copies only where the two frames' blits differ: a blit of one frame that the other does not
// have in the same order (same picture, rectangle and place) marks the pixels it draws changed (a
// blit of the last frame, whose picture may be gone, its whole rectangle), and only changed pixels
// are drawn again. Every other pixel would come out as it already is. A frame whose
// changes add up to a quarter of the screen or more (the stage scrolls, the clouds move) is drawn
// whole.
class DrawList {
public:
    DrawList(int width, int height) : width_(width), height_(height) {}
    // Queues the blit; false, queuing nothing, where Surface::BltFast would fail or the picture's
    // colour key was not prepared. The picture must live until the frame after this one is drawn
    // or Forget() is called.
    bool Add(int x, int y, const Surface& source, Rect src);
    // Copies the queued blits into `target`, of the list's size, and empties the list. `target`
    // must hold what the last DrawInto left there, if it was the target then.
    void DrawInto(Surface& target);
    // The next DrawInto draws everything: the target was changed by someone else, or its pictures go.
    void Forget();
    bool Empty() const { return blits_.empty(); }
    // The screen rows that the last DrawInto may have changed, top to bottom.
    const std::vector<RowSpan>& ChangedRows() const { return changedRows_; }
    // Whether the last DrawInto drew every blit whole (the first frame, or the stage scrolled).
    bool DrewWhole() const { return drewWhole_; }

private:
    struct Blit {
        int X, Y;
        const Surface* Source;  // of the last frame's blits, possibly gone: compared, never read
        uint64_t Generation;
        Rect Src;
        bool operator==(const Blit&) const = default;
    };
    // Notes, row by row, the spans that the blits differing from the last frame's draw; false
    // where they add up to a quarter of the screen, which is then drawn whole.
    bool FindChanges();
    // Into added_ and removed_: the blits of this frame and of the last that the other has not in
    // the same order; false where there are too many to compare.
    bool ChangedBlits();
    void DrawWhole(Surface& target);
    void DrawChanges(Surface& target);
    // Copies the parts of [from, to) of screen row y that are not covered yet, and covers it.
    void CopyUncovered(Surface& target, int y, const Blit& blit, int from, int to);

    int width_, height_;
    std::vector<Blit> blits_, last_;
    const Surface* lastTarget_ = nullptr;
    std::vector<std::vector<Surface::Run>> covered_;  // per screen row: sorted, disjoint runs
    std::vector<std::vector<Surface::Run>> damage_;   // per screen row: sorted, disjoint changed spans
    std::vector<RowSpan> changedRows_;
    std::vector<const Blit*> added_, removed_;
    std::vector<uint16_t> common_;
    bool drewWhole_ = true;
};

}  // namespace talvara::platform
