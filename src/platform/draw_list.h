#pragma once
#include <vector>

#include "platform/surface.h"

namespace talvara::platform {

// A pass's colour-keyed blits, checked as they come and copied together at its end, so that each
// screen pixel is copied once: from the last blit back, only the opaque runs of each picture's rows
// that no later blit has covered. The result is the same, pixel for pixel, as blitting each in turn.
class DrawList {
public:
    DrawList(int width, int height) : width_(width), height_(height) {}
    // Queues the blit; false, queuing nothing, where Surface::BltFast would fail or the picture's
    // colour key was not prepared.
    bool Add(int x, int y, const Surface& source, Rect src);
    // Copies every queued blit into `target`, of the list's size, and empties the list.
    void DrawInto(Surface& target);
    bool Empty() const { return blits_.empty(); }

private:
    struct Blit {
        int X, Y;
        const Surface* Source;
        Rect Src;
    };
    // Copies the parts of [from, to) of screen row y that are not covered yet, and covers it.
    void CopyUncovered(Surface& target, int y, const Blit& blit, int from, int to);

    int width_, height_;
    std::vector<Blit> blits_;
    std::vector<std::vector<Surface::Run>> covered_;  // per screen row: sorted, disjoint runs
};

}  // namespace talvara::platform
