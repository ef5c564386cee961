#include "platform/draw_list.h"

#include <algorithm>
#include <cstring>

namespace talvara::platform {
namespace {
// Beyond this many differing blits on each side a frame is drawn whole rather than compared.
constexpr size_t MaxComparedCells = 1 << 16;
// Changed spans this close are drawn as one: a few wider spans a row cost less to draw into
// than many narrow ones, and an unchanged pixel drawn again comes out as it is.
constexpr int MergedGap = 48;

// Most runs are short: a call to memcpy costs more than copying them in place.
inline void CopyPixels(uint16_t* __restrict to, const uint16_t* __restrict from, int count) {
    if (count > 64) {
        std::memcpy(to, from, sizeof(uint16_t) * static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) to[i] = from[i];
}
}  // namespace

bool DrawList::Add(int x, int y, const Surface& source, Rect src) {
    if (!source.Prepared()) return false;  // its opaque runs are what the list copies
    if (src.Left < 0 || src.Top < 0 || src.Right > source.Width() || src.Bottom > source.Height() ||
        src.Left > src.Right || src.Top > src.Bottom)
        return false;
    if (x < 0 || y < 0 || x + src.Width() > width_ || y + src.Height() > height_) return false;
    blits_.push_back({x, y, &source, source.Generation(), src});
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
    drewWhole_ = lastTarget_ != &target || !FindChanges();
    if (drewWhole_)
        DrawWhole(target);
    else
        DrawChanges(target);
    last_.swap(blits_);
    blits_.clear();
    lastTarget_ = &target;
}

void DrawList::DrawWhole(Surface& target) {
    changedRows_.assign(1, {0, height_});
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
}

// The changed spans are few a row, so each blit in turn is copied into them, back to front: no
// bookkeeping of what is covered, at the price of drawing a changed pixel more than once.
void DrawList::DrawChanges(Surface& target) {
    for (const Blit& blit : blits_) {
        const int shift = blit.X - blit.Src.Left;
        for (int row = 0; row < blit.Src.Height(); ++row) {
            const int y = blit.Y + row;
            const std::vector<Surface::Run>& spans = damage_[y];
            if (spans.empty()) continue;
            const uint16_t* source = blit.Source->Row(blit.Src.Top + row) - shift;
            uint16_t* screen = target.Row(y);
            for (const Surface::Run& run : blit.Source->OpaqueRuns(blit.Src.Top + row)) {
                const int from = std::max(run.From, blit.Src.Left) + shift, to = std::min(run.To, blit.Src.Right) + shift;
                for (const Surface::Run& span : spans) {
                    const int a = std::max(from, span.From), b = std::min(to, span.To);
                    if (a < b) CopyPixels(screen + a, source + a, b - a);
                }
            }
        }
    }
}

// The blits of both frames are matched in order (their longest common subsequence); a pixel that
// only matched blits cover comes out of the same blits in the same order, so it stays as it is.
bool DrawList::ChangedBlits() {
    added_.clear();
    removed_.clear();
    size_t head = 0;
    while (head < blits_.size() && head < last_.size() && blits_[head] == last_[head]) ++head;
    size_t tail = 0;
    while (tail < blits_.size() - head && tail < last_.size() - head &&
           blits_[blits_.size() - 1 - tail] == last_[last_.size() - 1 - tail])
        ++tail;
    const Blit* now = blits_.data() + head;
    const Blit* before = last_.data() + head;
    const size_t n = blits_.size() - head - tail, m = last_.size() - head - tail;
    if ((n + 1) * (m + 1) > MaxComparedCells) return false;
    // common_[i][j]: the longest common subsequence of now[i..] and before[j..]; kept between
    // frames so that the frame loop does not allocate it each time
    common_.assign((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return common_[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = now[i] == before[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                           : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (now[i] == before[j]) {
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            added_.push_back(&now[i++]);
        } else {
            removed_.push_back(&before[j++]);
        }
    }
    for (; i < n; ++i) added_.push_back(&now[i]);
    for (; j < m; ++j) removed_.push_back(&before[j]);
    return true;
}

// Only the pixels the differing blits draw can come out differently: where none of them
// draws, the same blits draw in the same order.
bool DrawList::FindChanges() {
    if (!ChangedBlits()) return false;
    damage_.resize(static_cast<size_t>(height_));
    for (auto& row : damage_) row.clear();
    for (const Blit* blit : removed_)
        for (int row = 0; row < blit->Src.Height(); ++row)
            damage_[blit->Y + row].push_back({blit->X, blit->X + blit->Src.Width()});
    for (const Blit* blit : added_) {
        const int shift = blit->X - blit->Src.Left;
        for (int row = 0; row < blit->Src.Height(); ++row)
            for (const Surface::Run& run : blit->Source->OpaqueRuns(blit->Src.Top + row)) {
                const int from = std::max(run.From, blit->Src.Left), to = std::min(run.To, blit->Src.Right);
                if (from < to) damage_[blit->Y + row].push_back({from + shift, to + shift});
            }
    }
    changedRows_.clear();
    int64_t changedPixels = 0;
    for (int y = 0; y < height_; ++y) {
        std::vector<Surface::Run>& spans = damage_[y];
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end(), [](const Surface::Run& a, const Surface::Run& b) { return a.From < b.From; });
        size_t merged = 0;
        for (const Surface::Run& span : spans) {
            if (merged > 0 && span.From <= spans[merged - 1].To + MergedGap)
                spans[merged - 1].To = std::max(spans[merged - 1].To, span.To);
            else
                spans[merged++] = span;
        }
        spans.resize(merged);
        for (const Surface::Run& span : spans) changedPixels += span.To - span.From;
        if (!changedRows_.empty() && changedRows_.back().Last == y)
            changedRows_.back().Last = y + 1;
        else
            changedRows_.push_back({y, y + 1});
    }
    // Where the stage moved or the clouds did, redrawing the changes over each other costs more
    // than drawing every pixel once.
    return 4 * changedPixels < int64_t{width_} * height_;
}

void DrawList::CopyUncovered(Surface& target, int y, const Blit& blit, int from, int to) {
    std::vector<Surface::Run>& covered = covered_[y];
    const uint16_t* source = blit.Source->Row(blit.Src.Top + (y - blit.Y)) + (blit.Src.Left - blit.X);
    uint16_t* screen = target.Row(y);
    auto copy = [&](int a, int b) { CopyPixels(screen + a, source + a, b - a); };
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
