/*
 * Tests Surface::BltFast. Zero source pixels count as transparent, and a rectangle outside either
 * surface is refused with nothing drawn. An exact fit is accepted, and a surface after
 * PrepareColourKey draws the same pixels as an unprepared copy.
 */
#include <gtest/gtest.h>

#include "platform/surface.h"

using talvara::platform::Rect;
using talvara::platform::Surface;

namespace {
// Every pixel is 1 + y*w + x, which is nonzero and distinct, so a 4x4 surface holds 1 to 16 and
// any copied pixel shows where it came from.
Surface Numbered(int w, int h) {
    Surface s(w, h, "numbered");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = static_cast<uint16_t>(1 + y * w + x);
    return s;
}
}  // namespace

TEST(BltFast, CopiesTheRectangleAndSkipsZeroPixels) {
    Surface dst(8, 8);
    dst.Fill(0x1234);
    Surface src = Numbered(4, 4);
    src.Row(1)[1] = 0;  // transparent
    // The 2x2 source window starting at (1,1) lands with its corner at (3,2), so destination (4,2)
    // takes source (2,1).
    ASSERT_TRUE(dst.BltFast(3, 2, src, {1, 1, 3, 3}));
    EXPECT_EQ(dst.Row(2)[3], 0x1234) << "a zero source pixel leaves the destination alone";
    EXPECT_EQ(dst.Row(2)[4], src.Row(1)[2]);
    EXPECT_EQ(dst.Row(3)[3], src.Row(2)[1]);
    EXPECT_EQ(dst.Row(3)[4], src.Row(2)[2]);
    EXPECT_EQ(dst.Row(2)[5], 0x1234) << "nothing right of the rectangle";
    EXPECT_EQ(dst.Row(4)[3], 0x1234) << "nothing below the rectangle";
}

TEST(BltFast, RefusesRectanglesOutsideEitherSurfaceAndDrawsNothing) {
    struct Case {
        const char* Name;
        int X, Y;
        Rect Src;
    };
    // Each case pushes one edge out by one: a right edge of 5 on a 4-wide source, or a 2-wide cell
    // at x 7 on an 8-wide destination.
    const Case cases[] = {
        {"source right edge", 0, 0, {2, 0, 5, 2}},  {"source bottom edge", 0, 0, {0, 3, 2, 5}},
        {"source negative", 0, 0, {-1, 0, 2, 2}},   {"destination left", -1, 0, {0, 0, 2, 2}},
        {"destination right", 7, 0, {0, 0, 2, 2}},  {"destination bottom", 0, 7, {0, 0, 2, 2}},
        {"inverted rectangle", 0, 0, {3, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        Surface dst(8, 8);
        dst.Fill(0x1234);
        EXPECT_FALSE(dst.BltFast(c.X, c.Y, Numbered(4, 4), c.Src)) << c.Name;
        for (uint16_t p : dst.Pixels()) ASSERT_EQ(p, 0x1234) << c.Name;
    }
}

TEST(BltFast, ARectangleTouchingBothEdgesExactlyFits) {
    Surface dst(8, 8);
    EXPECT_TRUE(dst.BltFast(4, 4, Numbered(4, 4), {0, 0, 4, 4}));
    // The last pixel takes source (3,3), which is 1 + 3*4 + 3 = 16.
    EXPECT_EQ(dst.Row(7)[7], 16);
}

TEST(BltFast, APreparedPictureDrawsExactlyLikeAnUnpreparedOne) {
    // Rows that are opaque, transparent, or mixed in different places, blitted through windows
    // that cut them in every way.
    Surface plain(12, 6, "plain");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) plain.Row(y)[x] = static_cast<uint16_t>(100 + y * 12 + x);
    for (int x = 0; x < 12; ++x) plain.Row(1)[x] = 0;  // all transparent
    plain.Row(2)[0] = plain.Row(2)[11] = 0;            // transparent ends
    plain.Row(3)[5] = plain.Row(3)[6] = 0;             // transparent middle
    for (int x = 0; x < 12; x += 2) plain.Row(4)[x] = 0;
    Surface prepared = plain;
    prepared.PrepareColourKey();
    // Every window from left to right is drawn both ways, 90 in all, including empty ones where
    // left equals right.
    for (int left = 0; left < 12; ++left)
        for (int right = left; right <= 12; ++right) {
            Surface a(16, 8), b(16, 8);
            a.Fill(7);
            b.Fill(7);
            ASSERT_TRUE(a.BltFast(2, 1, plain, {left, 0, right, 6}));
            ASSERT_TRUE(b.BltFast(2, 1, prepared, {left, 0, right, 6}));
            ASSERT_EQ(a.Pixels(), b.Pixels()) << left << ".." << right;
        }
}
