/*
 * Checks that DrawList, which records blits and later draws them into a target, gives the same
 * pixels as calling BltFast on each blit in turn, and refuses every blit that BltFast refuses. It
 * also checks that a list kept across frames redraws only what changed and still matches a fresh
 * list drawing everything. Every test compares Pixels() of surfaces fed the same blits from a
 * seeded mt19937, so a failing seed can be replayed. DrawInto leaves the list Empty(), and
 * DrewWhole() and ChangedRows() report what the last draw did.
 */
#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using talvara::platform::DrawList;
using talvara::platform::Rect;
using talvara::platform::Surface;

namespace {
// A picture whose rows are whole, empty, holed in the middle or opaque only at one end: every
// kind of row the spans and the covers treat apart.
std::unique_ptr<Surface> Picture(int width, int height, std::mt19937& random) {
    auto picture = std::make_unique<Surface>(width, height);
    for (int y = 0; y < height; ++y) {
        // Kind 0 keeps the default of true, so that row is wholly opaque.
        const int kind = static_cast<int>(random() % 5);
        for (int x = 0; x < width; ++x) {
            bool opaque = true;
            if (kind == 1) opaque = false;
            // For width 30 this keeps x below 10 or above 20, leaving a hole from 10 to 20.
            if (kind == 2) opaque = x < width / 3 || x > 2 * width / 3;
            if (kind == 3) opaque = x > width / 2;
            // Kind 4 draws a number for each pixel, so about one pixel in four is clear and the
            // generator's later draws shift with it.
            if (kind == 4) opaque = random() % 4 != 0;
            // Opaque pixels take 1 to 60000 and clear ones take 0, so 0 is the only value that
            // marks the holes.
            picture->Row(y)[x] = opaque ? static_cast<uint16_t>(1 + random() % 60000) : 0;
        }
    }
    // This must come after the last pixel write: Add refuses a surface on which it was never
    // called, as the refusal test checks.
    picture->PrepareColourKey();
    return picture;
}
}  // namespace

TEST(DrawList, DrawsTheSamePixelsAsBlittingInTurnWhileSkippingWhatLaterBlitsCover) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::unique_ptr<Surface>> pictures;
        pictures.push_back(Picture(64, 48, random));  // a screen-wide layer
        // These pictures are 10 to 39 pixels wide and 5 to 34 high, so each fits inside the 64 by
        // 48 screen.
        for (int i = 0; i < 4; ++i) pictures.push_back(Picture(10 + random() % 30, 5 + random() % 30, random));
        Surface expected(64, 48), drawn(64, 48);
        // Both targets start from the same fill, so pixels that no blit reaches must match too.
        expected.Fill(7);
        drawn.Fill(7);
        DrawList list(64, 48);
        for (int n = 0; n < 12; ++n) {
            const Surface& p = *pictures[random() % pictures.size()];
            const int w = 1 + static_cast<int>(random() % p.Width()), h = 1 + static_cast<int>(random() % p.Height());
            // With a width of 20 and w of 5, left falls between 0 and 15, so the source rectangle
            // always lies inside the picture.
            const int left = static_cast<int>(random() % (p.Width() - w + 1));
            const int top = static_cast<int>(random() % (p.Height() - h + 1));
            const Rect src{left, top, left + w, top + h};
            // x runs from 0 to 64 - w, so the blit always lands inside the target.
            const int x = static_cast<int>(random() % (64 - w + 1)), y = static_cast<int>(random() % (48 - h + 1));
            // BltFast draws at once and in order, while the list only records until DrawInto,
            // where it may skip what later blits cover.
            ASSERT_TRUE(expected.BltFast(x, y, p, src));
            ASSERT_TRUE(list.Add(x, y, p, src));
        }
        list.DrawInto(drawn);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << "seed " << seed;
        EXPECT_TRUE(list.Empty());
    }
}

TEST(DrawList, RefusesWhatTheBlitRefuses) {
    Surface picture(20, 10);
    DrawList list(64, 48);
    const struct {
        int X, Y;
        Rect Src;
    } cases[] = {{0, 0, {0, 0, 21, 10}}, {-1, 0, {0, 0, 5, 5}}, {60, 0, {0, 0, 5, 5}}, {0, 44, {0, 0, 5, 5}},
                 {0, 0, {5, 0, 4, 5}}};
    picture.PrepareColourKey();
    for (const auto& c : cases) EXPECT_FALSE(list.Add(c.X, c.Y, picture, c.Src));
    EXPECT_TRUE(list.Empty());
    // This temporary surface never had PrepareColourKey called on it.
    EXPECT_FALSE(list.Add(0, 0, Surface(5, 5), {0, 0, 5, 5})) << "a picture without its runs noted";
}

// Frame after frame, most blits stay, some move, appear, vanish or change order, now and then a
// frame changes most of the screen or runs no pass: the list that draws only what changed keeps
// giving what a fresh list gives drawing everything over the same last frame.
TEST(DrawList, DrawingOnlyWhatChangedGivesTheFrameAFullRedrawGives) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::unique_ptr<Surface>> pictures;
        pictures.push_back(Picture(64, 48, random));
        for (int i = 0; i < 5; ++i) pictures.push_back(Picture(4 + random() % 20, 3 + random() % 20, random));
        struct Blit {
            int X, Y;
            const Surface* Source;
            Rect Src;
        };
        auto randomBlit = [&] {
            const Surface& p = *pictures[1 + random() % (pictures.size() - 1)];
            const int w = 1 + static_cast<int>(random() % p.Width()), h = 1 + static_cast<int>(random() % p.Height());
            return Blit{static_cast<int>(random() % (64 - w + 1)), static_cast<int>(random() % (48 - h + 1)), &p,
                        {0, 0, w, h}};
        };
        // The full-screen backdrop stays at index 0: every edit below picks indices from 1, so it
        // is always drawn first.
        std::vector<Blit> frame{{0, 0, pictures[0].get(), {0, 0, 64, 48}}};
        for (int n = 0; n < 6; ++n) frame.push_back(randomBlit());
        Surface changed(64, 48), whole(64, 48);
        DrawList kept(64, 48);
        int drawnInPart = 0;
        for (int pass = 0; pass < 60; ++pass) {
            const int what = static_cast<int>(random() % 10);
            // Switching the backdrop's source between 63 and 64 columns changes pixels across the
            // whole screen.
            if (what == 0) frame[0].Src = {0, 0, 64 - static_cast<int>(random() % 2), 48};  // the stage moves
            // Erasing needs at least two blits besides the backdrop, so the frame never shrinks to
            // the backdrop alone.
            if (what == 1 && frame.size() > 2) frame.erase(frame.begin() + 1 + random() % (frame.size() - 1));
            // The position runs from 1 to size, so a blit may also be appended at the end.
            if (what == 2) frame.insert(frame.begin() + 1 + random() % frame.size(), randomBlit());
            if (what == 3 && frame.size() > 2) std::swap(frame[1 + random() % (frame.size() - 1)], frame.back());
            // Values 4 to 9, six in ten, replace one blit, so most passes change little.
            if (what >= 4) frame[1 + random() % (frame.size() - 1)] = randomBlit();
            // In about one pass in twelve nothing is added, and DrawInto then runs on empty lists.
            const bool noPass = random() % 12 == 0;
            // A new list each pass has no memory of earlier frames, so its draw is the full redraw
            // that kept must equal.
            DrawList fresh(64, 48);
            for (const Blit& b : frame) {
                if (noPass) break;
                ASSERT_TRUE(kept.Add(b.X, b.Y, *b.Source, b.Src));
                ASSERT_TRUE(fresh.Add(b.X, b.Y, *b.Source, b.Src));
            }
            kept.DrawInto(changed);
            fresh.DrawInto(whole);
            ASSERT_EQ(changed.Pixels(), whole.Pixels()) << "seed " << seed << " pass " << pass;
            // At least one pass must have drawn only part, or the test would not prove that
            // drawing in part happens.
            if (!kept.DrewWhole()) ++drawnInPart;
            if (noPass) {
                EXPECT_TRUE(kept.ChangedRows().empty());
            }
        }
        EXPECT_GT(drawnInPart, 0) << "seed " << seed;
    }
}

TEST(DrawList, ForgettingOrAnotherTargetDrawsWhole) {
    std::mt19937 random(3);
    const std::unique_ptr<Surface> picture = Picture(64, 48, random);
    Surface a(64, 48), b(64, 48);
    DrawList list(64, 48);
    auto draw = [&](Surface& target) {
        ASSERT_TRUE(list.Add(0, 0, *picture, {0, 0, 64, 48}));
        list.DrawInto(target);
    };
    draw(a);
    EXPECT_TRUE(list.DrewWhole());
    draw(a);
    EXPECT_FALSE(list.DrewWhole());
    EXPECT_TRUE(list.ChangedRows().empty());
    // A different target makes the next draw whole even though the blit is the same.
    draw(b);
    EXPECT_TRUE(list.DrewWhole());
    EXPECT_EQ(a.Pixels(), b.Pixels());
    list.Forget();
    draw(b);
    EXPECT_TRUE(list.DrewWhole());
    // After Forget the changed rows are a single span, {0, 48}, covering all 48 rows.
    EXPECT_EQ((std::vector<talvara::platform::RowSpan>{{0, 48}}), list.ChangedRows());
}

// A picture of the last frame may be gone (a fighter's sheets after the fight), or drawn anew in
// the same place in memory (an overlay): neither is read or taken for what it was.
TEST(DrawList, APictureGoneOrDrawnAnewSinceTheLastFrame) {
    std::mt19937 random(9);
    const std::unique_ptr<Surface> back = Picture(64, 48, random);
    Surface changed(64, 48), whole(64, 48);
    DrawList kept(64, 48);
    auto frame = [&](const Surface* over) {
        DrawList fresh(64, 48);
        for (DrawList* list : {&kept, &fresh}) {
            ASSERT_TRUE(list->Add(0, 0, *back, {0, 0, 64, 48}));
            if (over) {
                ASSERT_TRUE(list->Add(5, 5, *over, {0, 0, 10, 10}));
            }
        }
        kept.DrawInto(changed);
        fresh.DrawInto(whole);
        ASSERT_EQ(changed.Pixels(), whole.Pixels());
    };
    // The copy lives in its own unique_ptr so that it can be destroyed before the next frame.
    auto gone = std::make_unique<Surface>(*Picture(10, 10, random));
    frame(gone.get());
    gone.reset();
    frame(nullptr);
    Surface overlay(10, 10);
    overlay.Fill(5);
    overlay.PrepareColourKey();
    // The same overlay object is drawn at the same place twice with new pixels, so the kept list
    // must redraw it even though its address is unchanged.
    frame(&overlay);
    overlay.Fill(9);
    overlay.PrepareColourKey();
    frame(&overlay);
    EXPECT_FALSE(kept.DrewWhole());
}
