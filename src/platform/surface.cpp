/*
 * An RGB565 picture stored row after row, with 0 as the transparent colour for keyed copies.
 * PrepareColourKey scans each row once into runs of opaque pixels and the row's outermost opaque
 * and transparent columns. BlitRow uses these to trim transparent edges, and it copies plainly
 * where the range holds no transparent pixel. Sources that were never prepared go through the
 * keyed per-pixel copy. BltFast rejects rectangles that stick out, while CopyClipped and
 * CopyClippedKeyed clip instead.
 */
#include "platform/surface.h"

#include <algorithm>
#include <atomic>

namespace talvara::platform {

Surface::Surface(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)), pixels_(static_cast<size_t>(width) * height) {}

void Surface::Fill(uint16_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Surface::FillRect(Rect r, uint16_t colour) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, width_);
    r.Bottom = std::min(r.Bottom, height_);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(Row(y) + r.Left, Row(y) + std::max(r.Left, r.Right), colour);
}

namespace {
// Written as a select so that the compiler turns it into vector blends; on x86-64 built for AVX2
// too and picked at run time where the processor has it (other targets have one build).
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void KeyedRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] = s[i] ? s[i] : d[i];
}
}  // namespace

void Surface::PrepareColourKey() {
    // One counter serves all surfaces, so no two preparations share a generation; the first is 1.
    static std::atomic<uint64_t> preparations{0};
    generation_ = ++preparations;
    runs_.clear();
    // rowRuns_ starts at 0 and gains one entry per row, so row y owns runs [rowRuns_[y],
    // rowRuns_[y + 1]).
    rowRuns_.assign(1, 0);
    rowKeys_.assign(static_cast<size_t>(height_), RowKey{});
    for (int y = 0; y < height_; ++y) {
        const uint16_t* begin = Row(y);
        const uint16_t* end = begin + width_;
        const size_t firstRun = runs_.size();
        for (const uint16_t* at = begin; at != end;) {
            const uint16_t* from = std::find_if(at, end, [](uint16_t p) { return p != 0; });
            if (from == end) break;
            at = std::find(from, end, uint16_t{0});
            runs_.push_back({static_cast<int32_t>(from - begin), static_cast<int32_t>(at - begin)});
        }
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
        // The row's ends follow from its runs.
        RowKey& key = rowKeys_[y];
        if (runs_.size() == firstRun) {
            key.FirstZero = 0;
            key.LastZero = width_ - 1;
            continue;
        }
        const Run first = runs_[firstRun], last = runs_.back();
        key.FirstOpaque = first.From;
        key.LastOpaque = last.To - 1;
        // Only the outermost zeros are kept, and any zeros between runs lie inside them; e.g.
        // width 8 with runs [0,3) and [5,8) gives FirstZero 3 and LastZero 4.
        key.FirstZero = first.From > 0 ? 0 : first.To < width_ ? first.To : -1;
        key.LastZero = last.To < width_ ? width_ - 1 : last.From > 0 ? last.From - 1 : -1;
    }
}

bool Surface::BltFast(int x, int y, const Surface& source, Rect src) {
    if (src.Left < 0 || src.Top < 0 || src.Right > source.width_ || src.Bottom > source.height_ ||
        src.Left > src.Right || src.Top > src.Bottom)
        return false;
    if (x < 0 || y < 0 || x + src.Width() > width_ || y + src.Height() > height_) return false;
    for (int row = 0; row < src.Height(); ++row) BlitRow(x, y + row, source, src.Top + row, src.Left, src.Right);
    return true;
}

void Surface::BlitRow(int x, int y, const Surface& source, int srcY, int left, int right) {
    const int srcLeft = left;
    bool keyed = true;
    if (!source.rowKeys_.empty()) {
        const RowKey& key = source.rowKeys_[srcY];
        left = std::max(left, key.FirstOpaque);
        right = std::min(right, key.LastOpaque + 1);
        if (key.FirstOpaque < 0 || left >= right) return;
        // The keyed copy is needed only when the trimmed range reaches into [FirstZero, LastZero];
        // in the example above, columns [0,3) are copied plainly.
        keyed = key.FirstZero >= 0 && left <= key.LastZero && right > key.FirstZero;
    }
    const uint16_t* from = source.Row(srcY) + left;
    // The destination moves right by as much as the left edge was trimmed.
    uint16_t* to = Row(y) + x + (left - srcLeft);
    if (keyed)
        KeyedRow(to, from, right - left);
    else
        std::copy(from, from + (right - left), to);
}

namespace {
template <bool Keyed>
void Copy(Surface& dst, int x, int y, const Surface& source) {
    // x0 and y0 skip source pixels left of or above the destination; x1 and y1 stop at its right
    // and bottom edges.
    int x0 = std::max(0, -x), y0 = std::max(0, -y);
    int x1 = std::min(source.Width(), dst.Width() - x), y1 = std::min(source.Height(), dst.Height() - y);
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const uint16_t* s = source.Row(row) + x0;
        uint16_t* d = dst.Row(y + row) + x + x0;
        if constexpr (Keyed)
            KeyedRow(d, s, x1 - x0);
        else
            std::copy(s, s + (x1 - x0), d);
    }
}
}  // namespace

void Surface::CopyClipped(int x, int y, const Surface& source) {
    Copy<false>(*this, x, y, source);
}
void Surface::CopyClippedKeyed(int x, int y, const Surface& source) {
    Copy<true>(*this, x, y, source);
}

}  // namespace talvara::platform
