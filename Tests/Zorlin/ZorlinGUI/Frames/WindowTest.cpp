/*
 * Drives top-level and child frames through opening, placement, resizing, show states and closing
 * on a real desktop. A frame does nothing visible until it is added to the manager or to a parent
 * frame, so several tests set bounds, state or content first and then check that opening respects
 * them. The desktop answers requests later, which is why checks come in pairs: once straight after
 * the call and once after Settle, WaitUntilActive or PumpUntil. Tests that need no scene put their
 * own frame into the fixture's window, or leave it null.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinCore/Threads/Process.h"
#include "ZorlinGUI/Frames/FixedWindow.h"
#include "ZorlinGUI/Frames/FramelessWindow.h"

namespace Testing {
namespace {

using Windows = SceneTest;

TEST_F(Windows, OpenAndCloseInOrderAndTakeTheirChildrenAlong)
{
    window = MakePtr<GUI::Window>();
    const auto child = MakePtr<FixedWindow>();
    // The child is attached before the window is opened, so opening the window also shows the
    // child, after its parent.
    window->AddChildFrame(child);
    Record(window->OnCreated, "created");
    Record(window->OnShown, "shown");
    Record(child->OnShown, "child shown");
    Record(window->OnClosing, "closing");
    Record(child->OnClosed, "child closed");
    Record(window->OnClosed, "closed");
    bool refuses = true;
    // Cancels only the first attempt: exchange returns true and stores false, so the next closing
    // goes through. The flag also tells the test that the first attempt has arrived.
    window->OnClosing += [&](ClosingEventArg& event) { event.cancel = std::exchange(refuses, false); };

    GetManager().AddFrame(window);
    EXPECT_THAT(TakeEvents(), ElementsAre("created", "shown", "child shown"));
    // Waits for the child to become active before activating the parent; otherwise the child could
    // take the focus back and receive Alt+F4.
    WaitUntilActive(*child);
    window->Activate();
    WaitUntilActive(*window);
    PressKeys("Alt+F4");
    ASSERT_TRUE(PumpUntil([&] { return !refuses; }));
    window->CloseButton();
    // Holds only the refused Alt+F4. The request from CloseButton is not handled until the loop
    // runs, so its own "closing" appears after Run.
    EXPECT_THAT(TakeEvents(), ElementsAre("closing"));

    // Returns by itself once the last frame has closed.
    Application::Run();
    EXPECT_THAT(events, ElementsAre("closing", "child closed", "closed"));
    EXPECT_THAT(GetManager().GetFrames(), IsEmpty());

    const LogCapture log;
    // Closing a closed frame is logged and does not throw, and the same object can be shown again
    // afterwards.
    window->Close();
    EXPECT_THAT(log.GetLines(), ElementsAre(HasSubstr("NativeWindow is not initialized: Close")));
    Show(window);
}

TEST_F(Windows, AFrameThatDiesTakesItsWindowsAlong)
{
    Open();
    const auto child = MakePtr<FixedWindow>();
    window->AddChildFrame(child);
    // The exchange gives up the fixture's reference, so the frame can die with this statement
    // while the local pointer still keeps the child for the check below.
    GetManager().RemoveFrame(std::exchange(window, nullptr));
    EXPECT_FALSE(child->IsCreated());
    Application::Run();
}

TEST_F(Windows, ArePlacedCentredOrInsideTheWorkArea)
{
    const RectF screen = GetDesktop().GetScreenRect().As<float>();
    const auto place = [&](Ptr<Frame> frame, const RectF& bounds, WindowPlacement placement) {
        frame->SetBounds(bounds);
        frame->SetPlacement(placement);
        // Frames stand alone while the fixture's window is null and become its children after
        // Open.
        if (window)
            window->AddChildFrame(frame);
        else
            GetManager().AddFrame(frame);
        // The bounds reported right after adding must already be the final ones; they are compared
        // again when the desktop has made the frame active.
        const RectF promised = frame->GetBounds();
        WaitUntilActive(*frame);
        EXPECT_EQ(frame->GetBounds(), promised);
        return promised;
    };
    using enum WindowPlacement;
    EXPECT_EQ(place(MakePtr<FramelessWindow>(), {0, 0, 200, 100}, Centered).Center(), screen.Center());
    // Shows rounding and shifting: x 10.5 becomes 10, width 200.7 becomes 201, and y -40 moves to
    // 0.
    EXPECT_EQ(place(MakePtr<GUI::Window>(), {10.5f, -40, 200.7f, 100}, AtPosition), (RectF{10, 0, 201, 100}));
    EXPECT_EQ(place(MakePtr<FixedWindow>(), {5000, 5000, 200, 100}, AtPosition),
        (RectF{screen.width - 200, screen.height - 100, 200, 100}));
    // A height of 5000 is cut to the screen, and y then has to move from 10 to 0 for the frame to
    // fit.
    EXPECT_EQ(place(MakePtr<GUI::Window>(), {10, 10, 200, 5000}, AtPosition), (RectF{10, 0, 200, screen.height}));
    Open();
    // A child is centred over its parent, not the screen. Whole numbers are compared because
    // centring can leave half a pixel.
    EXPECT_EQ(place(MakePtr<FixedWindow>(), {0, 0, 200, 100}, Centered).Center().As<int>(),
        window->GetBounds().Center().As<int>());
}

// Else the edge with the window's buttons would stay off a small screen.
TEST_F(Windows, NeedNoMoreThanTheWorkArea)
{
    const RectI screen = GetDesktop().GetScreenRect();
    window = MakePtr<GUI::Window>();
    window->SetMinimumClientSize({screen.width + 300.0f, screen.height + 300.0f});
    window->SetBounds({0, 0, 200, 100});
    GetManager().AddFrame(window);
    WaitUntilActive(*window);
    Settle();
    const RectI frame = window->GetNativeWindow()->GetWindowRect();
    // An intersection equal to the frame itself means that no part of it lies outside the screen.
    EXPECT_EQ(RectI::Intersect(frame, screen), frame);
    // Without this, a frame left at the requested width of 200 would pass too.
    EXPECT_GT(frame.width, screen.width - 10);
}

TEST_F(Windows, FollowRequestsAndKeepTheirPlace)
{
    Open();
    const RectF bounds{300, 200, 500, 350};
    window->SetBounds(bounds);
    EXPECT_EQ(window->GetBounds(), bounds);
    Settle();
    EXPECT_EQ(window->GetBounds(), bounds);
    EXPECT_EQ(root->GetBounds(), window->GetClientRect());
    EXPECT_EQ(GetPixel(*first, {0, 0}), Red.ToPixel());

    window->SetVisible(false);
    Settle();
    window->SetVisible(true);
    WaitUntilActive(*window);
    EXPECT_EQ(window->GetBounds(), bounds);

    window->SetShowState(ShowState::Maximized);
    // Waits for the root's width, which shows that the new size has reached the content and not
    // just the window's state.
    EXPECT_TRUE(PumpUntil([&] { return root->GetWidth() == GetDesktop().GetScreenRect().width; }));
    EXPECT_EQ(window->GetShowState(), ShowState::Maximized);
    window->SetShowState(ShowState::Normal);
    EXPECT_TRUE(PumpUntil([&] { return window->GetBounds() == bounds; }));
    EXPECT_EQ(window->GetShowState(), ShowState::Normal);
}

TEST_F(Windows, OpenInTheirShowStateAndTellTheDesktopWhatTheyAre)
{
    const auto describe = [&] {
        Settle();
        // xprop finds the window by its title, so the name must match the text set below. Settling
        // first gives the desktop time to update the properties.
        return Process::Run({.arguments = {"xprop", "-name", "Settings", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_STATE"}})
            .output.std_str();
    };
    const auto fixed = MakePtr<FixedWindow>();
    fixed->SetText("Settings");
    fixed->SetWindowButtons(WindowButton::SystemMenu | WindowButton::MinimizeBox);
    fixed->SetTopMost(true);
    Show(fixed);
    EXPECT_THAT(describe(),
        testing::AllOf(HasSubstr("_MINIMIZE"), HasSubstr("STATE_ABOVE"), testing::Not(HasSubstr("_MAXIMIZE")),
            testing::Not(HasSubstr("_RESIZE"))));
    fixed->SetTopMost(false);
    fixed->SetShowState(ShowState::Minimized);
    EXPECT_THAT(describe(), testing::AllOf(HasSubstr("STATE_HIDDEN"), testing::Not(HasSubstr("STATE_ABOVE"))));

    // Whoever saves the normal bounds at every change must never be shown the maximised ones as normal.
    const RectF bounds{200, 100, 500, 400};
    window = MakePtr<GUI::Window>();
    window->SetBounds(bounds);
    window->SetShowState(ShowState::Maximized);
    window->SizeChanged += [&] { EXPECT_EQ(window->GetShowState(), ShowState::Maximized); };
    Show(window);
    EXPECT_TRUE(PumpUntil([&] { return window->GetWidth() >= GetDesktop().GetScreenRect().width; }));
    // The handler has to go before the state returns to Normal, since restoring changes the size
    // as well and would fail its check.
    window->SizeChanged.Clear();
    window->SetShowState(ShowState::Normal);
    EXPECT_TRUE(PumpUntil([&] { return window->GetBounds() == bounds; }));
}

TEST_F(Windows, AFixedWindowFitsItsContentBeforeAndAfterOpening)
{
    const auto fixed = MakePtr<FixedWindow>();
    root->SetSize({330, 170});
    fixed->SetMainWidget(root);
    fixed->AdjustSizeToContent();
    Show(fixed);
    EXPECT_EQ(fixed->GetClientRect(), (RectF{0, 0, 330, 170}));
    root->SetSize({200, 260});
    // The first adjustment happened before the window was opened; this one has to resize an open
    // window.
    fixed->AdjustSizeToContent();
    Settle();
    EXPECT_EQ(fixed->GetClientRect(), (RectF{0, 0, 200, 260}));
    // The last pixel of a 200 by 260 root: the grown part must be painted too.
    EXPECT_EQ(GetPixel(*root, {199, 259}), Color::White().ToPixel());
}

}
}
