#include "platform/draw_list.h"

#include <algorithm>
#include <cstring>

namespace talvara::platform {
namespace {
// Beyond this many differing blits on each side a frame is drawn whole rather than compared.
constexpr size_t MaxComparedCells = 1 << 16;

Rect ScreenRectOf(int x, int y, Rect src) {
    return {x, y, x + src.Width(), y + src.Height()};
}
}  // namespace

bool DrawList::Add(int x, int y, const Surface& source, Rect src) {
    if (!source.Prepared()) return false;  // its opaque runs are what the list copies
    if (src.Left < 0 || src.Top < 0 || src.Right > source.Width() || src.Bottom > source.Height() ||
        src.Left > src.Right || src.Top > src.Bottom)
        return false;
    if (x < 0 || y < 0 || x + src.Width() > width_ || y + src.Height() > height_) return false;
    blits_.push_back({x, y, &source, src});
    return true;
}

void DrawList::Forget() {
    last_.clear();
    lastTarget_ = nullptr;
}

void DrawList::DrawInto(Surface& target) {
    if (blits_.empty() && lastTarget_ == &target) {  // no pass ran: the frame stays as it is
        changedRows_.clear();
        return;
    }
    covered_.resize(static_cast<size_t>(height_));
    drewWhole_ = lastTarget_ != &target || !CoverUnchanged();
    if (drewWhole_) {
        for (auto& row : covered_) row.clear();
        changedRows_.assign(1, {0, height_});
    }
    for (auto blit = blits_.rbegin(); blit != blits_.rend(); ++blit) {
        const int shift = blit->X - blit->Src.Left;  // source column to screen column
        for (int row = 0; row < blit->Src.Height(); ++row) {
            const int y = blit->Y + row;
            if (RowCovered(y, blit->X, blit->X + blit->Src.Width())) continue;
            for (const Surface::Run& run : blit->Source->OpaqueRuns(blit->Src.Top + row)) {
                const int from = std::max(run.From, blit->Src.Left), to = std::min(run.To, blit->Src.Right);
                if (from < to) CopyUncovered(target, y, *blit, from + shift, to + shift);
            }
        }
    }
    last_.swap(blits_);
    blits_.clear();
    lastTarget_ = &target;
}

// The blits of both frames are matched in order (their longest common subsequence); a pixel that
// only matched blits cover comes out of the same blits in the same order, so it stays as it is.
std::vector<Rect> DrawList::ChangedRects() const {
    size_t head = 0;
    while (head < blits_.size() && head < last_.size() && blits_[head] == last_[head]) ++head;
    size_t tail = 0;
    while (tail < blits_.size() - head && tail < last_.size() - head &&
           blits_[blits_.size() - 1 - tail] == last_[last_.size() - 1 - tail])
        ++tail;
    const Blit* now = blits_.data() + head;
    const Blit* before = last_.data() + head;
    const size_t n = blits_.size() - head - tail, m = last_.size() - head - tail;
    if ((n + 1) * (m + 1) > MaxComparedCells) return {{0, 0, width_, height_}};
    // common[i][j]: the longest common subsequence of now[i..] and before[j..]
    std::vector<uint16_t> common((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return common[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = now[i] == before[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                           : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<Rect> changed;
    auto mark = [&](const Blit& b) { changed.push_back(ScreenRectOf(b.X, b.Y, b.Src)); };
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (now[i] == before[j]) {
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            mark(now[i++]);
        } else {
            mark(before[j++]);
        }
    }
    for (; i < n; ++i) mark(now[i]);
    for (; j < m; ++j) mark(before[j]);
    return changed;
}

bool DrawList::CoverUnchanged() {
    const std::vector<Rect> changed = ChangedRects();
    int64_t area = 0;
    for (const Rect& r : changed) area += int64_t{r.Width()} * r.Height();
    if (2 * area >= int64_t{width_} * height_) return false;  // the stage moved: no saving to look for
    changedRows_.clear();
    std::vector<Surface::Run> spans;
    for (int y = 0; y < height_; ++y) {
        spans.clear();
        for (const Rect& r : changed)
            if (r.Top <= y && y < r.Bottom && r.Left < r.Right) spans.push_back({r.Left, r.Right});
        std::sort(spans.begin(), spans.end(), [](const Surface::Run& a, const Surface::Run& b) { return a.From < b.From; });
        std::vector<Surface::Run>& covered = covered_[y];
        covered.clear();
        int at = 0;
        for (const Surface::Run& span : spans) {
            if (span.From > at) covered.push_back({at, span.From});
            at = std::max(at, span.To);
        }
        if (at < width_) covered.push_back({at, width_});
        if (spans.empty()) continue;
        if (!changedRows_.empty() && changedRows_.back().Last == y)
            changedRows_.back().Last = y + 1;
        else
            changedRows_.push_back({y, y + 1});
    }
    return true;
}

bool DrawList::RowCovered(int y, int from, int to) const {
    const std::vector<Surface::Run>& covered = covered_[y];
    const auto run = std::upper_bound(covered.begin(), covered.end(), from,
                                      [](int x, const Surface::Run& r) { return x < r.To; });
    return run != covered.end() && run->From <= from && run->To >= to;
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
