/*
 * Moves a real pointer over the scene and checks which widget gets each event, in what order and
 * with which coordinates. Positions are logged relative to the widget that receives the event, so
 * the same point reads differently for a box, the panel and the root. Handlers are often attached
 * only after the pointer is in place, which keeps the events of getting there out of the lists.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

using Mouse = SceneTest;

String Describe(const MouseEventArg& event)
{
    return String::Format("{}{}{}{}{}", event.left ? "L" : "", event.right ? "R" : "", event.middle ? "M" : "",
        event.extra2 ? "X" : "", event.ctrl ? "+Ctrl" : "");
}

TEST_F(Mouse, APressGoesToTheTopmostVisibleWidgetUnlessThatIsDisabled)
{
    Open();
    // Added last with the bounds of First, so it lies on top and hides it from the pointer.
    const auto cover = panel->AddNewChild<Box>("Cover", first->GetBounds());
    RecordAt(cover->MouseDown, "cover");
    RecordAt(first->MouseDown, "first");
    RecordAt(panel->MouseDown, "panel");
    Record(second->MouseDown, "second");
    second->SetEnable(false);

    Click(At(*first, {3, 4}));
    cover->SetVisible(false);
    Click(At(*first, {5, 6}));
    EXPECT_TRUE(first->IsFocused());
    // A disabled widget swallows the press: neither Second nor the panel behind it logs anything.
    Click(*second);
    Click(At(*panel, {250, 100}));
    EXPECT_THAT(events, ElementsAre("cover 3,4", "first 5,6", "panel 250,100"));
}

TEST_F(Mouse, ClicksCarryTheButtonOfThePressAndPairUp)
{
    Open();
    const auto record = [&](Event<MouseEventArg>& event, String name) {
        event += [=, this](MouseEventArg arg) { events.push_back(name + Describe(arg)); };
    };
    record(first->Click, "click ");
    record(first->DoubleClick, "double ");
    MoveMouse(CenterOf(*first));
    // The buttons are switched directly, with no wait between the presses, so that they count as
    // quick clicks. The second click is followed by a double click, and the third starts afresh as
    // a single one.
    for (const auto button : {MouseButton::Left, MouseButton::Left, MouseButton::Left, MouseButton::Middle}) {
        GetDesktop().SetButton(button, true);
        GetDesktop().SetButton(button, false);
    }
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 5; }));
    EXPECT_THAT(TakeEvents(), ElementsAre("click L", "click L", "double L", "click L", "click M"));

    record(first->MouseDown, "down ");
    record(first->MouseUp, "up ");
    Click(*first, MouseButton::Back);
    HoldKey("Ctrl", true);
    Click(*first, MouseButton::Right);
    HoldKey("Ctrl", false);
    // When the right button is released, MouseUp no longer shows it as held, yet Click still names
    // the button of the press.
    EXPECT_THAT(events, ElementsAre("down X", "up X", "click X", "down R+Ctrl", "up +Ctrl", "click R+Ctrl"));
}

TEST_F(Mouse, ThePressedWidgetKeepsThePointerUntilTheRelease)
{
    Open();
    MoveMouse(CenterOf(*first));
    PressButton();
    RecordAt(first->MouseMove, "move");
    RecordAt(first->Click, "click");
    Record(first->MouseLeave, "leave first");
    Record(second->MouseEnter, "enter second");
    Record(second->MouseLeave, "leave second");

    // First begins at x 30 in the root, so -90 lies at -60, outside the window. The move must
    // still arrive.
    MoveMouse(At(*first, {-90, 5}));
    MoveMouse(At(*second, {1, 2}));
    ReleaseButton();
    // Second lies 100 to the right of First, so 1,2 in it is 101,2 for First. The click goes to
    // the pressed widget even there, and leaving and entering are held back until the release.
    EXPECT_THAT(TakeEvents(), ElementsAre("move -90,5", "move 101,2", "click 101,2", "leave first", "enter second"));

    MoveMouse(At(*root, {-50, 0}));
    EXPECT_THAT(events, ElementsAre("leave second"));
    EXPECT_EQ(GetManager().GetHoveredWidget(), nullptr);
}

TEST_F(Mouse, ACaptureEndsWhenADialogTookTheRelease)
{
    Open();
    first->MouseDown += [&](auto) { Application::ShowMessageBox(window.Get(), "text", ""); };
    Record(first->Click, "click");
    // The message box blocks inside the MouseDown handler, so its answer has to be arranged before
    // the click.
    dialogs.AnswerMessageBox();
    Click(*first);
    // Whether that press still counted as a click is left open; only what follows it matters.
    events.clear();
    MoveMouse(CenterOf(*second));
    EXPECT_TRUE(second->IsHovered());
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(Mouse, TheWheelBubblesUntilHandled)
{
    Open();
    RecordAt(first->MouseWheel, "first");
    panel->MouseWheel += [&](MouseWheelEventArg& event) {
        events.push_back(String::Format("panel {}", event.delta));
        event.handled = event.delta > 0;
    };
    RecordAt(root->MouseWheel, "root");
    TurnWheel(At(*first, {1, 2}), 1);
    TurnWheel(At(*first, {1, 2}), -1);
    // The panel handles the positive turn, so the root sees only the negative one. There the point
    // is 1 + 10 + 20 = 31 and 2 + 10 + 30 = 42.
    EXPECT_THAT(events, ElementsAre("first 1,2", "panel 1", "first 1,2", "panel -1", "root 31,42"));
}

TEST_F(Mouse, AHandlersExceptionLeavesThroughTheLoop)
{
    Open();
    first->Click += [](auto) { throw std::runtime_error("from a click"); };
    EXPECT_FAILURE(Click(*first), std::runtime_error, "from a click");
    // The loop must go on working after the exception. Second is clicked because the handler of
    // First would throw again.
    Click(*second);
    EXPECT_TRUE(second->IsFocused());
}

}
}
