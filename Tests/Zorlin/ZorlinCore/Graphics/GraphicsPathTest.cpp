/*
 * Checks the way from a path to its outline: figures are recorded, flattened to polygons, prepared
 * for filling and offset into stroke rings. Paths are compared point by point with values worked
 * out by hand, so the order and the first point of a polygon matter as well as its shape. Figures
 * have to be begun and ended before they can be flattened.
 */
#include "ZorlinCore/Graphics/GraphicsPath.h"

#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/Outline.h"

namespace Zorlin {
namespace {

using testing::ElementsAre;

Polygon square(float x, float y, float side)
{
    const auto corners = RectF{x, y, side, side}.Corners();
    return {{corners.begin(), corners.end()}, true};
}

// The size check returns from this helper alone, which keeps the indexing below within range; the
// calling test goes on.
void expectNear(const Polygon& polygon, const std::vector<Vector2>& expected)
{
    ASSERT_EQ(polygon.points.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(polygon.points[index].x, expected[index].x, 1e-3) << index;
        EXPECT_NEAR(polygon.points[index].y, expected[index].y, 1e-3) << index;
    }
}

TEST(GraphicsPath, RefusesOperationsOutOfOrder)
{
    GraphicsPath path;
    EXPECT_THROW_TEXT(path.LineTo({}), InvalidOperationException, "path is not began");
    EXPECT_THROW_TEXT(path.Flatten(1), InvalidOperationException, "figure is empty");
    path.BeginFigure({});
    EXPECT_THROW_TEXT(path.AddRoundRect({}, 0), InvalidOperationException, "path is already began");
    // An open figure is reported before a bad precision, so the same argument gives a different
    // message once the figure is ended.
    EXPECT_THROW_TEXT(path.Flatten(0), InvalidOperationException, "path is not closed");
    path.EndFigure(true);
    EXPECT_THROW_TEXT(path.Flatten(0), InvalidOperationException, "precision is too small");
}

TEST(GraphicsPath, FlattensArcsCurvesAndCorners)
{
    GraphicsPath circle;
    circle.BeginFigure({10, 0});
    circle.Arc({0, 0}, 10, 0, 2 * GraphicsPath::Pi);
    circle.EndFigure(true);
    const auto points = circle.Flatten(1).polygons.at(0).points;
    EXPECT_EQ(points.size(), 31u);
    for (const Vector2 point : points)
        EXPECT_NEAR(std::hypot(point.x, point.y), 10, 1e-4);

    GraphicsPath curve;
    curve.BeginFigure({0, 0});
    // The middle of the curve is (P0 + 3 P1 + 3 P2 + P3) / 8, which gives (48 + 8) / 8 = 7 and
    // (-24 - 24) / 8 = -6. With 21 evenly spaced points that is index 10.
    curve.BezierTo({0, -8}, {16, -8}, {8, 0});
    curve.EndFigure(false);
    const Polygon arch = curve.Flatten(1).polygons.at(0);
    ASSERT_EQ(arch.points.size(), 21u);
    EXPECT_EQ(arch.points[10], (Vector2{7, -6}));

    GraphicsPath corners;
    // A radius of 1.49 is dropped and leaves a plain rectangle, while 1.5 is kept and gives arcs.
    // The second call adds another figure to the same path, hence index 1.
    corners.AddRoundRect({0, 0, 10, 10}, 1.49f);
    EXPECT_THAT(corners.Flatten(1).polygons, ElementsAre(square(0, 0, 10)));
    corners.AddRoundRect({0, 0, 10, 10}, 1.5f);
    EXPECT_EQ(corners.GetFigures().at(1)->segments.at(4).kind, GraphicsPath::SegmentKind::Arc);
}

TEST(GraphicsPath, ACopyDoesNotSeeLaterSegments)
{
    GraphicsPath path;
    path.BeginFigure({1, 1});
    // Copied in the middle of a figure, where sharing the figure's segments would let the next
    // LineTo show up in the copy.
    const GraphicsPath copy = path;
    EXPECT_TRUE(copy.Equals(path));
    path.LineTo({2, 2});
    EXPECT_FALSE(copy.Equals(path));
}

TEST(PolygonSet, GroupsHolesWithTheirOuterPolygonAndOrientsBoth)
{
    Polygon backwards = square(50, 0, 5);
    std::ranges::reverse(backwards.points);
    // The squares of side 20, 16 and 12 are nested. The middle one is a hole in the largest, and
    // the smallest lies inside that hole, so it is an outer polygon again with a group of its own.
    PolygonSet set{{square(2, 2, 16), square(4, 4, 12), backwards, square(0, 0, 20)}};
    set.Prepare(0.01f);

    std::vector<float> areas;
    for (const Polygon& polygon : set.polygons)
        areas.push_back(polygon.GetSignedArea());
    // Outer polygons end up with a positive area and holes with a negative one, whatever their
    // order of points was. The last group starts at index 2 and holds 400 with its hole of -256.
    EXPECT_THAT(areas, ElementsAre(144, 25, 400, -256));
    EXPECT_THAT(set.groupStarts, ElementsAre(0, 1, 2));
    EXPECT_EQ(set.GetBounds(), (RectF{0, 0, 55, 20}));
}

TEST(PolygonSet, MergesNearPoints)
{
    PolygonSet set{{Polygon{{{0, 0}, {5, 0}, {5, 0.001f}, {5, 5}, {0.001f, 0}}}}};
    set.Prepare(0.01f);
    // Of two near neighbours the later one stays, so (5, 0) gives way to (5, 0.001). The last
    // point is also near the first, across the seam, and is dropped.
    EXPECT_THAT(set.polygons.at(0).points, ElementsAre(Vector2{0, 0}, Vector2{5, 0.001f}, Vector2{5, 5}));

    PolygonSet dot{{Polygon{{{1, 1}, {1, 1}}}}};
    dot.Prepare(0.01f);
    // A polygon that shrinks to nothing keeps its place in the list, without points.
    EXPECT_THAT(dot.polygons, ElementsAre(Polygon{}));
    EXPECT_EQ(dot.GetBounds(), RectF{});
}

TEST(Polygon, RayCountsAVertexOnce)
{
    const Polygon diamond{{{0, -4}, {4, 0}, {0, 4}, {-4, 0}}};
    // The ray runs towards positive x. It leaves through the corner (4, 0), where two edges meet;
    // counting both would make the inside look like the outside.
    EXPECT_EQ(diamond.RayDistance({1, 0}), 3);
    EXPECT_EQ(diamond.RayDistance({-9, 0}), -1);
    EXPECT_EQ(diamond.RayDistance({-9, 4}), -1);
    EXPECT_EQ(square(0, 0, 4).RayDistance({2, 4}), 1);
}

TEST(Outline, LiesOnTheAskedSideOfTheEdge)
{
    const std::pair<StrokeAlignment, float> outsets[]{
        {StrokeAlignment::Inside, 0}, {StrokeAlignment::Center, 1}, {StrokeAlignment::Outside, 2}};
    for (const auto& [alignment, outset] : outsets) {
        // With a centred stroke the outer ring runs from -1 to 11 and the inner one from 1 to 9.
        // The inner ring goes the other way round, as a hole does.
        const PolygonSet rings = BuildOutline({{square(0, 0, 10)}}, {2, alignment});
        const auto inner = square(2 - outset, 2 - outset, 6 + 2 * outset).points;
        expectNear(rings.polygons.at(0), square(-outset, -outset, 10 + 2 * outset).points);
        expectNear(rings.polygons.at(1), {inner.rbegin(), inner.rend()});
    }
    // An open line gives one ring around it, cut off square at its ends.
    expectNear(BuildOutline({{Polygon{{{0, 0}, {10, 0}}}}}, {2}).polygons.at(0), {{0, -1}, {10, -1}, {10, 1}, {0, 1}});
}

TEST(Outline, LimitsSharpCornersAndKeepsItsWidthAlongAStraightStretch)
{
    // The unlimited corner would reach about 100 out, as the edges rise by 1 in 100. The limit of
    // 0.25 holds it to 1 / 0.25 = 4.
    const Vector2 tip = OffsetVertex({-100, 1}, {0, 0}, {-100, -1}, 1, 0.25f).value();
    EXPECT_NEAR(tip.x, 4, 1e-4);

    const Vector2 direction{0.6f, 0.8f};
    for (float step = 0.7f; step < 30; step += 0.7f) {
        // The middle point lies on the straight line but for rounding, so its two edges are almost
        // parallel. It must still move by exactly the offset, like the ends.
        const Polygon line{{{}, direction * step, direction * 41}};
        const Vector2 side{0.8f, -0.6f};
        expectNear(OffsetPolygon(line, 1), {side, line.points[1] + side, line.points[2] + side});
    }
}

}
}
