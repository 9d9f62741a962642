/*
 * Checks the plain value types of the graphics code by worked numbers, then runs Bitmap32 through
 * locking, resizing, flipping, premultiplying, halving and copying. The colour and geometry tests
 * are pure calls without shared state. The bitmap tests build a bitmap from a list of pixels,
 * change it in place and read the pixels back, so each expectation is the content in memory order.
 * The four pixel constants in the middle serve the bitmap tests as labels that show where each
 * pixel ended up.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"

#include <climits>

namespace Zorlin {
namespace {

TEST(Color, BecomesBytesByTruncatingAndClamping)
{
    // Pixel lists blue first and red third, so the 0.5 given as blue comes out in front: 0.5 · 255
    // = 127.5, cut to 127. 1.2 clamps to 255 and -0.1 to 0.
    EXPECT_EQ((Color{1.2f, -0.1f, 0.5f, 1}.ToPixel()), (Pixel{127, 0, 255, 255}));
    // NaN compares false with both limits, so a plain clamp could let it through to the integer
    // conversion. It has to become 0.
    EXPECT_EQ((Color{NAN, INFINITY, -INFINITY, 0.5f}.ToPixel()), (Pixel{0, 255, 0, 127}));
    // As ToPixel truncates, a float that lands a hair below its byte would lose one. FromBytes
    // must avoid that for all 256 values.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(Color::FromBytes(byte, 0, 0).ToPixel().r, byte);
}

TEST(Color, GoesThroughHsvAndBack)
{
    // Grey has no hue, and both hue and saturation are 0 instead of the result of a division by
    // zero.
    EXPECT_EQ((Color{0.4f, 0.4f, 0.4f, 0.5f}.ToHSV()), (ColorHSV{0, 0, 0.4f, 0.5f}));
    // Hue is a fraction of a full turn: blue at 240 degrees is 2/3, magenta at 300 degrees is 5/6.
    EXPECT_FLOAT_EQ((Color{0, 0, 1}.ToHSV().hue), 2.0f / 3);
    EXPECT_FLOAT_EQ((Color{1, 0, 1}.ToHSV().hue), 5.0f / 6);
    EXPECT_EQ(Color::FromHSV({1.25f, 1, 1}), Color::FromHSV({0.25f, 1, 1}));
    // The steps 0.05, 0.15 and so on to 0.95 visit all six sectors of the colour wheel. Value
    // comes back exactly because it is the largest channel itself.
    for (float hue = 0.05f; hue < 1; hue += 0.1f) {
        const ColorHSV back = Color::FromHSV({hue, 0.6f, 0.8f}).ToHSV();
        EXPECT_NEAR(back.hue, hue, 1e-5);
        EXPECT_NEAR(back.saturation, 0.6f, 1e-5);
        EXPECT_EQ(back.value, 0.8f);
    }
}

TEST(Geometry, EmptyRectanglesAreIgnoredByUnionAndZeroedByIntersect)
{
    EXPECT_EQ(RectF::Union({0, 0, 0, 5}, {1, 1, 2, 2}), (RectF{1, 1, 2, 2}));
    EXPECT_EQ(RectF::Union({1, 1, 2, 2}, {9, 9, -1, 5}), (RectF{1, 1, 2, 2}));
    // The edges are the outermost ones: x from -1 to 3 and y from 1 to 7, which gives width 4 and
    // height 6.
    EXPECT_EQ(RectF::Union({1, 1, 2, 2}, {-1, 2, 1, 5}), (RectF{-1, 1, 4, 6}));
    // The two share just the edge x = 2. An overlap of zero width becomes the all-zero rectangle
    // and keeps no position.
    EXPECT_EQ(RectF::Intersect({0, 0, 2, 2}, {2, 0, 2, 2}), RectF{});
    EXPECT_EQ(RectF::Intersect({0, 0, 4, 4}, {3, -1, 5, 3}), (RectF{3, 0, 1, 2}));
}

TEST(Geometry, MatrixProductAppliesTheLeftFactorFirst)
{
    // (1, 1) is first moved to (2, 3), then scaled to (-4, 9). The other order would give (-1, 5).
    const Matrix3x3 matrix = Matrix3x3::Translation(1, 2) * Matrix3x3::Scale(-2, 3);
    EXPECT_EQ(matrix.TransformPoint({1, 1}), (Vector2{-4, 9}));
    // The negative scale swaps left and right: x runs from -2 to -4, so the result takes -4 as its
    // left edge and keeps a positive width.
    EXPECT_EQ(Matrix3x3::TransformRect(matrix, {0, 0, 1, 1}), (RectF{-4, 6, 2, 3}));
}

constexpr Pixel P{1, 0, 0, 255};
constexpr Pixel Q{2, 0, 0, 255};
constexpr Pixel R{3, 0, 0, 255};
constexpr Pixel S{4, 0, 0, 255};

TEST(Bitmap32, RefusesEverythingWhileLocked)
{
    Bitmap32 bitmap({2, 3});
    // The lock lasts as long as this object, so the calls below all meet a locked bitmap. Their
    // failures must not release it.
    const auto bits = bitmap.LockForWrite();
    EXPECT_EQ(std::tuple(bits.bytesPerPixel, bits.byteCount, bits.stride), std::tuple(4, 24, 8));
    EXPECT_THROW_TEXT(bitmap.LockForRead(), InvalidOperationException, "already locked");
    EXPECT_THROW_TEXT(bitmap.FlipVertical(), InvalidOperationException, "already locked");
    EXPECT_THROW_TEXT(bitmap.PremultiplyAlpha(), InvalidOperationException, "already locked");
    EXPECT_THROW_TEXT(bitmap.CreateHalfSize(), InvalidOperationException, "already locked");
    EXPECT_THROW_TEXT(bitmap.Resize({1, 1}), InvalidOperationException, "bitmap is locked");
    EXPECT_TRUE(bitmap.IsLocked());

    // A negative side counts as 0 while the other side is kept. Without pixels there is no data to
    // point to.
    Bitmap32 empty({-5, 3});
    EXPECT_EQ(empty.GetSize(), (SizeI{0, 3}));
    EXPECT_EQ(empty.LockForRead().data, nullptr);
    EXPECT_FALSE(empty.IsLocked());
}

TEST(Bitmap32, TransformsItsPixels)
{
    const auto bitmap = MakeBitmap({2, 1}, {P, Q});
    // The pixels keep their order in memory, not their coordinates: Q moves from the second column
    // to the second row, and the added third pixel is black.
    bitmap->Resize({1, 3});
    bitmap->FlipVertical();
    EXPECT_EQ(PixelsOf(*bitmap), (std::vector{Black, Q, P}));

    // Alpha 128 is near enough a half that dividing by 256 or rounding would give the first pixel too; the last one's
    // products (50800 = 199.2 · 255, 200 = 0.78 · 255) tell them apart.
    const auto translucent = MakeBitmap({3, 1}, {{200, 100, 50, 128}, {9, 9, 9, 0}, {255, 254, 1, 200}});
    translucent->PremultiplyAlpha();
    EXPECT_EQ(PixelsOf(*translucent), (std::vector<Pixel>{{100, 50, 25, 128}, {}, {200, 199, 0, 200}}));

    // Means that truncate (2.5 and 4.25), and that neither a single pixel nor a pair of them gives.
    const std::vector<Pixel> pixels{
        {1, 10, 0, 255}, {2, 0, 0, 255}, White, {3, 0, 0, 255}, {4, 7, 0, 255}, White, White, White, White};
    // The odd third row and column are dropped, which leaves one block of 1, 2, 3 and 4: 10 / 4 =
    // 2.5, cut to 2.
    const auto half = MakeBitmap({3, 3}, pixels)->CreateHalfSize();
    EXPECT_EQ(PixelsOf(*half), (std::vector<Pixel>{{2, 4, 0, 255}}));
    EXPECT_EQ(half->CreateHalfSize()->GetSize(), SizeI{});
}

TEST(Bitmap32, CopiesClippedAtEveryEdge)
{
    const auto source = MakeBitmap({2, 2}, {P, Q, R, S});
    Bitmap32 target({2, 2});
    // At (-1, -1) just the source's last pixel, S, lands inside, at (0, 0). At (1, 1) it is the
    // first one, P.
    EXPECT_TRUE(target.CopyBitmap(*source, {-1, -1}));
    EXPECT_TRUE(target.CopyBitmap(*source, {1, 1}));
    // Nothing overlaps here, which still counts as success. INT_MAX plus the width would overflow
    // an int, so the clipping can't rest on that sum.
    EXPECT_TRUE(target.CopyBitmap(*source, {INT_MAX, INT_MIN}));
    EXPECT_EQ(PixelsOf(target), (std::vector{S, Black, Black, P}));
    EXPECT_FALSE(target.CopyBitmap(Bitmap32(), {}));
    EXPECT_FALSE(target.IsLocked());
}

}
}
