#include "platform/draw_list.h"

#include <algorithm>

namespace talvara::platform {

bool DrawList::Add(int x, int y, const Surface& source, Rect src) {
    if (src.Left < 0 || src.Top < 0 || src.Right > source.Width() || src.Bottom > source.Height() ||
        src.Left > src.Right || src.Top > src.Bottom)
        return false;
    if (x < 0 || y < 0 || x + src.Width() > width_ || y + src.Height() > height_) return false;
    blits_.push_back({x, y, &source, src, 0});
    return true;
}

void DrawList::DrawInto(Surface& target) {
    // From the last blit back: what the blits after each one cover of its rows, as one span a row
    // (the stage's layers cover whole rows; small pictures add little).
    covered_.assign(static_cast<size_t>(height_), Span{});
    covers_.clear();
    for (auto blit = blits_.rbegin(); blit != blits_.rend(); ++blit) {
        blit->FirstCover = covers_.size();
        for (int row = 0; row < blit->Src.Height(); ++row) {
            Span& covered = covered_[blit->Y + row];
            covers_.push_back(covered);
            auto [from, to] = blit->Source->OpaqueRun(blit->Src.Top + row, blit->Src.Left, blit->Src.Right);
            if (from >= to) continue;
            const Span run{blit->X + (from - blit->Src.Left), blit->X + (to - blit->Src.Left)};
            if (covered.Left >= covered.Right || (run.Left <= covered.Right && covered.Left <= run.Right))
                covered = covered.Left >= covered.Right
                              ? run
                              : Span{std::min(run.Left, covered.Left), std::max(run.Right, covered.Right)};
            else if (run.Right - run.Left > covered.Right - covered.Left)
                covered = run;
        }
    }
    for (const Blit& blit : blits_) {
        for (int row = 0; row < blit.Src.Height(); ++row) {
            const int y = blit.Y + row;
            const Span& cover = covers_[blit.FirstCover + row];
            // The row's span in screen x, less the covered part: up to two pieces.
            const int left = blit.X, right = blit.X + blit.Src.Width();
            const int cutFrom = std::clamp(cover.Left, left, right), cutTo = std::clamp(cover.Right, left, right);
            const int srcY = blit.Src.Top + row;
            if (cover.Left >= cover.Right || cutFrom >= cutTo) {
                target.BlitRow(left, y, *blit.Source, srcY, blit.Src.Left, blit.Src.Right);
                continue;
            }
            if (left < cutFrom)
                target.BlitRow(left, y, *blit.Source, srcY, blit.Src.Left, blit.Src.Left + (cutFrom - left));
            if (cutTo < right)
                target.BlitRow(cutTo, y, *blit.Source, srcY, blit.Src.Left + (cutTo - left), blit.Src.Right);
        }
    }
    blits_.clear();
}

}  // namespace talvara::platform
