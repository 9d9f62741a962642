/*
 * Compares pixels captured from a live window with what a sequence of scene changes should have
 * painted. The fixture supplies the window and the boxes root, panel, first and second; a test
 * opens it, changes boxes, pumps the loop and reads pixels back. Paint handlers on the native
 * window show which areas were repainted, and animations show when the clock ran. Scene changes
 * need a pumped loop before their paint events arrive, so the tests wait for a condition instead
 * of sleeping.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Frames/AlphaWindow.h"

#include <random>

namespace Testing {
namespace {

using Painting = SceneTest;

// Grey that the tool tip test expects at a point covered by the balloon.
const Pixel Balloon = Color::FromBytes(60, 60, 60).ToPixel();

// Counts unequal pixels: not_equal_to gives 0 or 1 for a pair and plus adds them up, so 0 means
// identical images. Both bitmaps must hold the same number of pixels, as the second is read as far
// as the first one reaches.
int CountDifferences(const Bitmap32& a, const Bitmap32& b)
{
    const BitmapReadLock first(a);
    const BitmapReadLock second(b);
    return std::transform_reduce(
        first.Pixels().begin(), first.Pixels().end(), second.Pixels().begin(), 0, std::plus(), std::not_equal_to());
}

TEST_F(Painting, PartialRepaintsLeaveWhatAFullOneWould)
{
    Open();
    // The constant seed makes the changes the same on every run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    // Yields quarter steps from 0 to limit - 0.25, so edges also fall between pixels. number(120)
    // - 20, for example, ranges from -20 to 99.75.
    const auto number = [&](int limit) { return static_cast<float>(random() % (limit * 4)) / 4; };
    const std::array boxes{panel, first, second};
    const std::function<void(Box&)> changes[]{
        [&](Box& box) {
            box.SetPosition({number(120) - 20, number(80) - 20});
        },
        [&](Box& box) {
            box.SetSize({number(200) + 40, number(100) + 40});
        },
        [&](Box& box) {
            box.SetColor({number(4) / 4, number(4) / 4, 0.5f});
        },
        [&](Box& box) { box.SetVisible(random() % 3 != 0); },
        [&](Box& box) {
            // The shape is changed directly and not through a setter of the box, so the box is
            // told to redraw itself.
            box.shape->SetRect({number(40), number(40), number(60), number(60)});
            box.Redraw();
        },
        [&](Box&) {
            // The new parent is chosen before the removal, because the choice depends on the
            // parent second still has.
            Widget& other = second->GetParent() == panel ? *root : *panel;
            second->GetParent()->RemoveChild(second);
            other.AddChild(second);
        },
    };
    for (int round = 0; round < 30; ++round) {
        // Rounds 0 to 14 run at the initial scale, 15 to 29 at one and a half times 96 dpi, with
        // the same boxes carried over.
        if (round == 15)
            SetDisplayDpi(144);
        for (int step = 0; step < 4; ++step) {
            changes[random() % std::size(changes)](*boxes[random() % boxes.size()]);
            if (step == 1)
                Settle();
        }
        // Must be captured before the whole client area is invalidated, or both images would come
        // from a full repaint.
        const auto partial = Capture(*root);
        window->InvalidateRect(window->GetClientRect());
        ASSERT_EQ(CountDifferences(*partial, *Capture(*root)), 0) << "round " << round;
    }
}

TEST_F(Painting, HidingErasesAWidgetThatAppearedWithItsParent)
{
    panel->SetVisible(false);
    // Asked for while the parent is hidden and no window is open, so first appears only through
    // the panel's SetVisible below.
    first->Redraw();
    Open();
    panel->SetVisible(true);
    ASSERT_EQ(GetPixel(*panel, {20, 20}), Red.ToPixel());
    first->SetVisible(false);
    EXPECT_EQ(GetPixel(*panel, {20, 20}), Green.ToPixel());
}

TEST_F(Painting, CoversOnlyWhatChangedWithOrWithoutTheClock)
{
    Open();
    std::vector<RectI> areas;
    window->GetNativeWindow()->Paint += [&](const PaintEventArg& event) { areas.push_back(event.area); };
    first->SetColor(Blue);
    second->SetColor(Blue);
    ASSERT_TRUE(PumpUntil([&] { return !areas.empty(); }));
    // From here the repaint has to arrive without the animation clock.
    GetManager().SetAnimationFps(0);
    window->InvalidateRect({10.5f, 20.5f, 10, 10});
    ASSERT_TRUE(PumpUntil([&] { return areas.size() > 1; }));

    // Both areas reach two pixels past what changed. The two recoloured boxes share one paint:
    // they span x 30 to 210 and y 40 to 80, giving 28 to 212 and 38 to 82. The second request
    // covers 10.5 to 20.5 across, is widened to whole pixels 10 to 21, then to 8 to 23, hence a
    // width of 15.
    EXPECT_THAT(areas, ElementsAre(RectI{28, 38, 184, 44}, RectI{8, 18, 15, 15}));
    EXPECT_EQ(GetPixel(*first, {1, 1}), Blue.ToPixel());
    EXPECT_EQ(GetPixel(*panel, {100, 30}), Green.ToPixel());
}

TEST_F(Painting, GoesOnAfterAnAnimationThrew)
{
    const LogCapture log;
    Open();
    int ticks = 0;
    bool painted = false;
    // The return type is spelled out because a body that only throws would be deduced as void.
    root->AddAnimation([](auto, auto) -> bool { throw std::runtime_error("from an animation"); });
    first->AddAnimation([&](auto, auto) {
        first->SetColor(Blue);
        return ++ticks < 3;
    });
    window->GetNativeWindow()->Paint += [&](auto) { painted = true; };
    int laterTicks = 0;
    // Returning true keeps an animation running. This one lasts six ticks, twice as long as the
    // one on first, so a fourth tick there or a second throw from root would show up in the checks
    // below.
    second->AddAnimation([&](auto, auto) { return ++laterTicks < 6; });

    ASSERT_TRUE(PumpUntil([&] { return laterTicks == 6 && painted; }));
    EXPECT_EQ(ticks, 3);
    EXPECT_THAT(log.GetLines(), ElementsAre(HasSubstr("from an animation")));
}

TEST_F(Painting, TheClockWakesForAnAnimationAndKeepsToItsRate)
{
    Open();
    GetManager().SetAnimationFps(0);
    GetManager().SetAnimationFps(30);
    Settle();
    // Animated before it is in the tree, and without anything to repaint.
    const auto late = MakePtr<Widget>();
    std::vector<std::uint64_t> ticks;
    late->AddAnimation([&](auto, std::uint64_t nowMs) {
        ticks.push_back(nowMs);
        return ticks.size() < 10;
    });
    const std::uint64_t startMs = Timer::GetMilliseconds();
    first->AddChild(late);
    ASSERT_TRUE(PumpUntil([&] { return ticks.size() == 10; }));
    // Ten ticks have nine gaps of about 33 ms at 30 frames per second. Asking for seven, 231 ms,
    // leaves room for an early first tick and for jitter.
    EXPECT_GE(ticks.back() - startMs, 7 * 33);
}

TEST_F(Painting, ScalesDrawingAndInputWithTheDisplay)
{
    SetDisplayDpi(144);
    Open();
    RecordAt(first->MouseDown, "down");
    const Vector2I origin = At(*root, {});
    EXPECT_EQ(window->GetNativeWindow()->GetClientRect(), (RectI{0, 0, 600, 450}));
    EXPECT_EQ(root->GetSize(), (SizeF{400, 300}));
    // The offset is in device pixels: 48,66 divided by 1.5 is 32,44 in the root, and first starts
    // at 30,40, which leaves 2,4.
    Click(origin + Vector2I{48, 66});
    EXPECT_THAT(events, ElementsAre("down 2,4"));
    EXPECT_EQ(CountDifferences(*Capture(*first), Bitmap32({120, 60}, Red.ToPixel())), 0);

    SetDisplayDpi(96);
    EXPECT_EQ(window->GetNativeWindow()->GetClientRect(), (RectI{0, 0, 400, 300}));
}

TEST_F(Painting, AToolTipLiesOnItsSideAndLeavesWithThePointer)
{
    panel->SetPosition({20, 100});
    Open();
    second->toolTipText = "ヒント Tip";
    // The points are in the coordinates of second but lie outside it; y = -12, for instance, is
    // above its top edge.
    const std::pair<ToolTipPlacement, Vector2> cases[]{
        {ToolTipPlacement::Below, {40, 52}}, {ToolTipPlacement::Above, {40, -12}}, {ToolTipPlacement::Right, {92, 20}}};
    for (const auto& [placement, inBalloon] : cases) {
        const Pixel background = GetPixel(*second, inBalloon);
        second->toolTipPlacement = placement;
        MoveMouse(CenterOf(*second));
        EXPECT_EQ(GetPixel(*second, inBalloon), Balloon);
        SaveScreenshot(*window, String::Format("tool-tip-{}", static_cast<int>(placement)));
        // Covers two ways of leaving: onto another widget, and to a point left of the root.
        MoveMouse(placement == ToolTipPlacement::Below ? CenterOf(*first) : At(*root, {-50, 0}));
        EXPECT_EQ(GetPixel(*second, inBalloon), background);
    }

    first->toolTipText = "窓の左の端からはみ出す長さの文";
    MoveMouse(CenterOf(*first));
    EXPECT_EQ(GetPixel(*root, {200, 162}), Balloon);
    first->toolTipPlacement = ToolTipPlacement::Left;
    EXPECT_THROW(window->ShowToolTip(first), NotImplementedException);
    window->ShowToolTip(nullptr);
}

TEST_F(Painting, AnAlphaWindowIsPremultipliedAndNeverActive)
{
    Open();
    const auto alpha = MakePtr<AlphaWindow>();
    alpha->SetBounds({600, 100, 50, 50});
    alpha->SetBackColor(Color::FromBytes(255, 0, 0, 128));
    Show(alpha);
    Click(*alpha);
    // Premultiplied, red 255 at alpha 128 becomes 255 * 128 / 255 = 128.
    EXPECT_EQ(GetPixel(*alpha, {5, 5}), Color::FromBytes(128, 0, 0).ToPixel());
    EXPECT_TRUE(window->GetNativeWindow()->IsActive());
}

}
}
