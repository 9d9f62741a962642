/*
 * Compares the polygon fill with a slow reference that works out the coverage of each pixel by
 * itself, and then checks transforms, clips, target areas and extreme values one by one. The
 * reference samples four lines per pixel row, pairs the crossings on each line and blends by the
 * covered share. Both sides must agree to the last bit, so the order of rounding steps in the
 * reference matters.
 */
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/Software/Blend.h"

namespace Zorlin {
namespace {

/// Where the edges cross one of the four sample lines of each row, in 16.16 fixed point and from left to right.
std::vector<std::int64_t> crossingsOf(const PolygonSet& set, int line)
{
    std::vector<std::int64_t> crossings;
    for (const auto& [points, closed] : set.polygons) {
        for (size_t index = 0; index < points.size(); ++index) {
            // The last point is joined to the first, so open polygons are filled as if closed.
            const auto [upper, lower]
                = std::ranges::minmax(points[index], points[(index + 1) % points.size()], {}, &Vector2::y);
            const float first = std::max(std::ceil(4 * upper.y - 0.5f), 0.0f);
            if (line < first || line >= std::ceil(4 * lower.y - 0.5f))
                continue;
            const float slope = (lower.x - upper.x) / (lower.y - upper.y);
            // The start and the step per line are cut to whole units separately, so the rounding
            // error grows line by line as it does when an edge is stepped. Working out each
            // crossing afresh would give other last bits. A quarter of 65536 is 16384, the step
            // for slope 1.
            const auto start = static_cast<std::int64_t>((((first + 0.5f) / 4 - upper.y) * slope + upper.x) * 65536);
            crossings.push_back(start + static_cast<std::int64_t>(slope * 16384) * (line - static_cast<int>(first)));
        }
    }
    std::ranges::sort(crossings);
    return crossings;
}

/// The fill at its plainest: every pixel measures how much of each sample line lies inside.
void referenceFill(std::vector<Pixel>& pixels, int width, const PolygonSet& set, Pixel color)
{
    for (int index = 0; index < std::ssize(pixels); ++index) {
        const std::int64_t left = index % width * 65536;
        std::int64_t coverage = 0;
        for (int line = 0; line < 4; ++line) {
            const auto crossings = crossingsOf(set, index / width * 4 + line);
            // Closed polygons cross a line an even number of times, so there is always a partner.
            // Inside and outside alternate from left to right, which is the even-odd rule.
            for (size_t pair = 0; pair < crossings.size(); pair += 2) {
                const auto inside = std::min(crossings[pair + 1], left + 65536) - std::max(crossings[pair], left);
                // A pixel half covered on every line adds 32768 * 255 / 65536 = 127 four times,
                // and 508 / 4 gives 127 again.
                coverage += std::max<std::int64_t>(inside, 0) * 255 / 65536;
            }
        }
        BlendPixel(pixels[index], {color.b, color.g, color.r, static_cast<std::uint8_t>(coverage / 4 * color.a / 255)});
    }
}

PolygonSet randomPolygons(std::mt19937& random)
{
    // Reaches beyond the 37 by 33 target on all sides, so cut-off edges are covered too.
    // Rectangles can have a negative width, and the free polygons of 3 to 8 points may cross
    // themselves.
    std::uniform_real_distribution<float> coordinate(-10, 50);
    PolygonSet set;
    for (auto count = 1 + random() % 3; count > 0; --count) {
        auto& points = set.polygons.emplace_back().points;
        if (random() % 2) {
            const auto corners = RectF{coordinate(random), coordinate(random), coordinate(random), 20}.Corners();
            points.assign(corners.begin(), corners.end());
        } else {
            std::generate_n(std::back_inserter(points), 3 + random() % 6, [&] {
                // Braces fix the order of evaluation from left to right, so the seed gives the
                // same points everywhere the distribution does.
                return Vector2{coordinate(random), coordinate(random)};
            });
        }
    }
    return set;
}

void fillRect(Canvas& canvas, const RectF& rect, Color color = Color::White(), const Matrix3x3& transform = {})
{
    canvas.graphics.Render(canvas.graphics.CreateRectObject(rect), color, transform);
}

TEST(PolygonFill, AgreesWithThePlainReferenceOnRandomPolygons)
{
    std::mt19937 random(7);
    constexpr SizeI size{37, 33};
    Canvas canvas(size);
    for (int round = 0; round < 400; ++round) {
        // The same pixels serve as the background of the canvas and as the start of the reference.
        // Odd rounds have an opaque background.
        auto expected = RandomPixels(random, size.width * size.height, round % 2);
        canvas.bitmap.CopyBitmap(*MakeBitmap(size, expected), {});
        const PolygonSet set = randomPolygons(random);
        const Pixel color = RandomPixels(random, 1, false).front();

        canvas.graphics.Render(
            canvas.graphics.CreateFillObject(set), Color::FromBytes(color.r, color.g, color.b, color.a), {});
        referenceFill(expected, size.width, set, color);
        ASSERT_TRUE(PixelsOf(canvas.bitmap) == expected) << "round " << round;
    }
}

TEST(PolygonFill, FollowsTheTransformAndHalfCoversEdges)
{
    Canvas canvas({30, 4});
    const auto object = canvas.graphics.CreateRectObject({0, 0, 10, 1});
    // Moves the object to 10.5 to 20.5, which touches the 11 pixels from 10 to 20 and half covers
    // the first and the last.
    canvas.graphics.Render(object, Color::White(), Matrix3x3::Translation(10.5f, 0));
    EXPECT_EQ(canvas.InkBounds(), (RectI{10, 0, 11, 1}));
    EXPECT_EQ(canvas.At(10, 0), (Pixel{127, 127, 127, 255}));
    EXPECT_EQ(canvas.At(11, 0), White);

    // The same object is drawn again at its own place without clearing, so the ink now runs from 0
    // to 21.
    canvas.graphics.Render(object, Color::White(), {});
    EXPECT_EQ(canvas.InkBounds(), (RectI{0, 0, 21, 1}));
}

TEST(PolygonFill, ReachesOnePixelPastTheClipButNeverPastTheTargetArea)
{
    Canvas canvas({20, 20});
    const ScopedClip clip(canvas.graphics, {2, 2, 4, 4}, Matrix3x3::Translation(1, 1));
    {
        // Does not overlap the outer clip at {3, 3, 4, 4}, so nothing may be drawn until this
        // scope ends and the outer clip counts again.
        const ScopedClip outside(canvas.graphics, {10, 10, 5, 5});
        fillRect(canvas, {0, 0, 20, 20});
        EXPECT_EQ(canvas.InkBounds(), RectI{});
    }
    fillRect(canvas, {0, 0, 20, 20});
    EXPECT_EQ(canvas.InkBounds(), (RectI{3, 3, 5, 5}));

    canvas.graphics.Clear(Color::Black());
    // The target area holds exactly, unlike the clip, which let one more column and row through. A
    // clear outside the area would show up as ink below.
    canvas.graphics.SetTarget(&canvas.bitmap, {3, 3, 4, 4});
    canvas.graphics.Clear({1, 0, 0, 0});
    EXPECT_EQ(canvas.At(3, 3), (Pixel{0, 0, 255, 0}));
    fillRect(canvas, {0, 0, 20, 20});
    EXPECT_EQ(canvas.InkBounds(), (RectI{3, 3, 4, 4}));
}

TEST(PolygonFill, CopesWithHostileInput)
{
    Canvas canvas({8, 8});
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        fillRect(canvas, {0, 0, bad, 4});
        fillRect(canvas, {0, 0, 4, 4}, Color::White(), Matrix3x3::Translation(0, bad));
    }
    // Begins after the loop, so the lines expected below come from these three calls alone. The
    // transparent brush returns without a message even though the object is null.
    const Testing::LogCapture log;
    canvas.graphics.Render(Ptr<RenderObject>(), Brush::Transparent(), {});
    canvas.graphics.Render(Ptr<RenderObject>(), Color::White(), {});
    canvas.graphics.PopClipRect();
    EXPECT_THAT(log.GetLines(),
        testing::ElementsAre(
            testing::StartsWith("無効なRenderObjectです。"), testing::StartsWith("クリップ領域が空です: PopClipRect")));
    EXPECT_EQ(canvas.InkBounds(), RectI{});

    // The values are finite but far beyond what 64-bit fixed point can hold, so they must be
    // limited before conversion. The rect covers the whole canvas.
    fillRect(canvas, {-1e30f, -1e30f, 3e30f, 3e30f});
    EXPECT_THAT(PixelsOf(canvas.bitmap), testing::Each(White));

    // An empty bitmap and a missing target are expected to do nothing; the check is that the calls
    // return.
    Canvas empty({});
    fillRect(empty, {0, 0, 4, 4});
    empty.graphics.SetTarget(nullptr);
    empty.graphics.Clear(Color::White());
    fillRect(empty, {0, 0, 4, 4});
}

}
}
