#include "platform/draw_list.h"

#include <algorithm>
#include <cstring>

namespace talvara::platform {

bool DrawList::Add(int x, int y, const Surface& source, Rect src) {
    if (!source.Prepared()) return false;  // its opaque runs are what the list copies
    if (src.Left < 0 || src.Top < 0 || src.Right > source.Width() || src.Bottom > source.Height() ||
        src.Left > src.Right || src.Top > src.Bottom)
        return false;
    if (x < 0 || y < 0 || x + src.Width() > width_ || y + src.Height() > height_) return false;
    blits_.push_back({x, y, &source, src});
    return true;
}

void DrawList::DrawInto(Surface& target) {
    covered_.resize(static_cast<size_t>(height_));
    for (auto& row : covered_) row.clear();
    for (auto blit = blits_.rbegin(); blit != blits_.rend(); ++blit) {
        const int shift = blit->X - blit->Src.Left;  // source column to screen column
        for (int row = 0; row < blit->Src.Height(); ++row) {
            for (const Surface::Run& run : blit->Source->OpaqueRuns(blit->Src.Top + row)) {
                const int from = std::max(run.From, blit->Src.Left), to = std::min(run.To, blit->Src.Right);
                if (from < to) CopyUncovered(target, blit->Y + row, *blit, from + shift, to + shift);
            }
        }
    }
    blits_.clear();
}

void DrawList::CopyUncovered(Surface& target, int y, const Blit& blit, int from, int to) {
    std::vector<Surface::Run>& covered = covered_[y];
    const uint16_t* source = blit.Source->Row(blit.Src.Top + (y - blit.Y)) + (blit.Src.Left - blit.X);
    uint16_t* screen = target.Row(y);
    auto copy = [&](int a, int b) { std::memcpy(screen + a, source + a, sizeof(uint16_t) * (b - a)); };
    if (covered.empty()) {
        copy(from, to);
        covered.push_back({from, to});
        return;
    }
    // The covered runs that touch [from, to) are replaced by one that spans them all.
    auto first = std::lower_bound(covered.begin(), covered.end(), from,
                                  [](const Surface::Run& r, int x) { return r.To < x; });
    if (first != covered.end() && first->From <= from && first->To >= to) return;  // behind one run
    int at = from, spanFrom = from, spanTo = to;
    auto last = first;
    for (; last != covered.end() && last->From <= to; ++last) {
        if (last->From > at) copy(at, last->From);
        at = std::max(at, last->To);
        spanFrom = std::min(spanFrom, last->From);
        spanTo = std::max(spanTo, last->To);
    }
    if (at < to) copy(at, to);
    if (first == last) {
        covered.insert(first, {spanFrom, spanTo});
    } else {
        *first = {spanFrom, spanTo};
        covered.erase(first + 1, last);
    }
}

}  // namespace talvara::platform
