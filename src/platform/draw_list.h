#pragma once
#include <vector>

#include "platform/surface.h"

namespace talvara::platform {

// A pass's colour-keyed blits, checked as they come and copied together at its end, so that each
// screen pixel is copied about once: a span that a later blit covers with opaque pixels is not
// copied first. The result is the same, pixel for pixel, as blitting each in turn.
class DrawList {
public:
    DrawList(int width, int height) : width_(width), height_(height) {}
    // Queues the blit; false, queuing nothing, where Surface::BltFast would fail.
    bool Add(int x, int y, const Surface& source, Rect src);
    // Copies every queued blit into `target`, of the list's size, in order and empties the list.
    void DrawInto(Surface& target);
    bool Empty() const { return blits_.empty(); }

private:
    struct Blit {
        int X, Y;
        const Surface* Source;
        Rect Src;
        size_t FirstCover;  // this blit's rows in covers_
    };
    struct Span {
        int Left = 0, Right = 0;  // screen x, right exclusive; empty when Left >= Right
    };
    int width_, height_;
    std::vector<Blit> blits_;
    std::vector<Span> covers_;  // per blit and row: what later blits cover of that screen row
    std::vector<Span> covered_;  // per screen row, while the covers are worked out
};

}  // namespace talvara::platform
