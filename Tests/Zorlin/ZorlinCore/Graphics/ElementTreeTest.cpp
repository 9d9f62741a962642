/*
 * Builds small trees of graphics elements, paints them on a Canvas and compares the reported
 * bounds, dirty areas and pixels with worked-out values. A setter marks an element as changed,
 * GetBounds measures it and a paint settles it, so a test of later changes paints once first to
 * start from a settled tree. Other cases count the device objects that a draw creates, or check
 * the rules of groups for ownership and indexes.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/EllipseElement.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

namespace Zorlin {
namespace {

Ptr<RectElement> addRect(GraphicsElement& parent, const RectF& rect)
{
    auto element = parent.AddNew<RectElement>();
    element->SetRect(rect);
    element->SetFillBrush(Color::White());
    return element;
}

// GetBounds has to run before the dirty rect is read, since it is the measuring pass. Nothing is
// drawn here, so callers paint afterwards to settle the root before the next change.
RectF dirtyRectOf(GraphicsElement& root)
{
    EXPECT_TRUE(root.NeedsRedraw());
    root.GetBounds({});
    return root.GetDirtyRect();
}

TEST(ElementTree, ManagesChildren)
{
    auto group = MakePtr<GroupElement>();
    const auto first = MakePtr<RectElement>();
    const auto second = group->AddNew<RectElement>();
    EXPECT_FALSE(group->Remove(first));
    EXPECT_THROW_TEXT(group->Add(nullptr), InvalidArgumentException, "element is null");
    EXPECT_THROW_TEXT(group->Add(second), InvalidArgumentException, "element is already added");
    // With one child in the group, index 2 lies past the end for insertion, while for removal
    // index 1 already does.
    EXPECT_THROW_TEXT(group->Insert(2, first), OutOfRangeException, "index out of range");
    EXPECT_THROW_TEXT(group->RemoveAt(1), OutOfRangeException, "index is out of range");
    EXPECT_THROW(group->RemoveAt(-1), std::out_of_range);

    group->Insert(0, first);
    EXPECT_THAT(group->GetChildren(), testing::ElementsAre(first, second));
    EXPECT_EQ(first->GetParent(), group.Get());
    // Drops the group while the test still holds the child, whose parent pointer must then be
    // cleared rather than left dangling.
    group = nullptr;
    EXPECT_EQ(first->GetParent(), nullptr);
}

TEST(ElementTree, DirtyAreaIsWhereChangedElementsWereAndAre)
{
    Canvas canvas({50, 50});
    GroupElement root;
    const auto still = addRect(root, {40, 40, 5, 5});
    const auto moving = addRect(root, {0, 0, 10, 10});
    canvas.Paint(root);
    // Setting values equal to the present ones must not count as a change.
    moving->SetRect({0, 0, 10, 10});
    moving->SetFillBrush(Color::White());
    EXPECT_FALSE(root.NeedsRedraw());

    // The dirty area joins the old and the new place: x runs from 0 to 20 + 10 = 30 and y from 0
    // to 5 + 10 = 15.
    moving->SetRect({20, 5, 10, 10});
    EXPECT_EQ(dirtyRectOf(root), (RectF{0, 0, 30, 15}));
    canvas.Paint(root);

    // A hidden element leaves just the place where it was last drawn to be repainted, and moving
    // it while hidden dirties nothing.
    moving->SetVisible(false);
    EXPECT_EQ(dirtyRectOf(root), (RectF{20, 5, 10, 10}));
    canvas.Paint(root);
    moving->SetRect({1, 1, 1, 1});
    EXPECT_FALSE(root.NeedsRedraw());

    root.Remove(still);
    EXPECT_EQ(dirtyRectOf(root), (RectF{40, 40, 5, 5}));
    // One reference is the test's own. The other outlives Remove and is let go by the next paint,
    // so a removed child lives at least until then.
    EXPECT_EQ(still->GetReferenceCount(), 2);
    canvas.Paint(root);
    EXPECT_EQ(still->GetReferenceCount(), 1);
    EXPECT_EQ(canvas.InkBounds(), RectI{});
}

TEST(ElementTree, GroupsTransformClipAndHide)
{
    Canvas canvas({50, 50});
    GroupElement group;
    const auto child = addRect(group, {-5, -5, 10, 10});
    group.SetTransform(Matrix3x3::Translation(5, 5));
    group.SetClip({0, 0, 20, 20});
    const DrawState doubled{Matrix3x3::Scale(2, 2)};
    canvas.Paint(group, doubled);
    // The clip applies in the group's own space, before its transform: the child is cut to {0, 0,
    // 5, 5}, moved to {5, 5, 5, 5} and doubled to {10, 10, 10, 10}.
    EXPECT_EQ(group.GetCurrentBounds(), (RectF{10, 10, 10, 10}));
    EXPECT_EQ(canvas.InkBounds(), (RectI{10, 10, 10, 10}));
    EXPECT_EQ(canvas.graphics.GetClipRect(), (RectF{0, 0, 50, 50}));

    group.SetVisible(false);
    // Changed while the group is hidden, so the new rect must still be picked up when the group is
    // shown again: 1 + 5 = 6.
    child->SetRect({1, 1, 2, 2});
    canvas.Paint(group);
    EXPECT_EQ(canvas.InkBounds(), RectI{});
    group.SetVisible(true);
    canvas.Paint(group);
    EXPECT_EQ(canvas.InkBounds(), (RectI{6, 6, 2, 2}));
}

TEST(ElementTree, ShapesPaintWithinTheirBoundsWhateverTheOutline)
{
    constexpr RectF box{10, 10, 40, 40};
    const auto rect = MakePtr<RectElement>();
    rect->SetRect(box);
    // Far more than half the box's side, so the radius has to be limited for the outline to stay
    // within the box.
    rect->SetCornerRadius(1000);
    const auto ellipse = MakePtr<EllipseElement>();
    ellipse->SetRect(box);
    const auto path = MakePtr<PathElement>();
    GraphicsPath figure;
    figure.AddRoundRect(box, 8);
    path->SetPath(figure);

    // How far a stroke of width 4 reaches beyond the box: half of it when centred, nothing inside,
    // all of it outside.
    const std::pair<StrokeAlignment, float> outsets[]{
        {StrokeAlignment::Center, 2}, {StrokeAlignment::Inside, 0}, {StrokeAlignment::Outside, 4}};
    Canvas canvas({60, 60});
    for (const Ptr<GraphicsElement>& shape : std::vector<Ptr<GraphicsElement>>{rect, ellipse, path}) {
        shape->SetFillBrush(Color{1, 0, 0});
        shape->SetStrokeBrush(Color::White());
        for (const auto& [alignment, outset] : outsets) {
            shape->SetStrokeStyle({4, alignment});
            canvas.Paint(*shape);
            const RectI expected = box.Inflated(outset).As<int>();
            EXPECT_EQ(shape->GetCurrentBounds().As<int>(), expected);
            // The ink must fill the expected box out to its sides, and may spill over by at most
            // one pixel.
            EXPECT_EQ(RectI::Intersect(canvas.InkBounds(), expected), expected);
            EXPECT_EQ(RectI::Union(canvas.InkBounds(), expected.Inflated(1)), expected.Inflated(1));
            // Row 30 crosses the middle of the box. With a centred stroke the box starts at 8 and
            // the stroke covers 8 to 12, so 10 is white and 13 shows the red fill. The corner
            // pixel stays black as all three outlines are round there.
            EXPECT_EQ(canvas.At(expected.x + 2, 30), White);
            EXPECT_EQ(canvas.At(expected.x + 5, 30), (Pixel{0, 0, 255, 255}));
            EXPECT_EQ(canvas.At(expected.x, expected.y), Black);
        }
    }

    path->SetPath(figure);
    EXPECT_FALSE(path->NeedsRedraw());
    path->SetPath({});
    canvas.Paint(*path);
    EXPECT_EQ(canvas.InkBounds(), RectI{});
}

TEST(ElementTree, DeviceObjectsAreRebuiltOnlyForNewGeometry)
{
    // Counts the objects asked for and still returns real ones, so elements draw as usual.
    struct CountingGraphics : BitmapGraphics {
        Ptr<RenderObject> CreateRenderObject() override
        {
            ++created;
            return BitmapGraphics::CreateRenderObject();
        }
        int created = 0;
    } graphics;
    // Draws once and resets the counter, so each call reports its own draw alone.
    const auto builds = [&](GraphicsElement& element) {
        element.Draw(graphics, {});
        return std::exchange(graphics.created, 0);
    };

    RectElement rect;
    rect.SetFillBrush(Brush::Transparent());
    EXPECT_EQ(builds(rect), 0);
    rect.SetFillBrush(Color::White());
    EXPECT_EQ(builds(rect), 1);
    // A new fill colour needs no new object. The one build comes from the stroke, which had no
    // width before.
    rect.SetFillBrush(Color::Black());
    rect.SetStrokeWidth(1);
    EXPECT_EQ(builds(rect), 1);
    // Both the fill and the stroke depend on the rect, hence two objects.
    rect.SetRect({0, 0, 5, 5});
    EXPECT_EQ(builds(rect), 2);

    LineElement line;
    line.SetEnd({5, 0});
    line.SetStrokeWidth(2);
    EXPECT_EQ(builds(line), 1);
    // Moves both ends by (1, 1). The line keeps its direction and length, so its object can be
    // reused at the new place.
    line.SetStart({1, 1});
    line.SetEnd({6, 1});
    EXPECT_EQ(builds(line), 0);
    EXPECT_EQ(line.GetBounds({}), (RectF{0, 0, 7, 2}));
    line.SetStrokeWidth(3);
    EXPECT_EQ(builds(line), 1);
}

TEST(ElementTree, BitmapElementRedrawsWhenItsBitmapIsInvalidated)
{
    Canvas canvas({50, 60});
    BitmapElement element;
    element.SetRect({10, 20, 32, 32});
    canvas.Paint(element);
    // An element without a bitmap stays in need of a redraw even after a paint.
    EXPECT_TRUE(element.NeedsRedraw());

    const auto drawable = MakePtr<DrawableBitmap>(MakePtr<Bitmap32>(SizeI{4, 4}, White));
    element.SetWholeBitmap(drawable);
    element.SetColor({0, 1, 0});
    canvas.Paint(element);
    EXPECT_EQ(canvas.InkBounds(), (RectI{10, 20, 32, 32}));
    EXPECT_EQ(canvas.At(20, 30), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(canvas.graphics.GetInterpolationMode(), InterpolationMode::Nearest);
    EXPECT_FALSE(element.NeedsRedraw());

    // No setter of the element is called here; it must notice the change through the drawable it
    // shares.
    drawable->Invalidate();
    EXPECT_EQ(dirtyRectOf(element), (RectF{10, 20, 32, 32}));
}

}
}
