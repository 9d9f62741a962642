/*
 * Checks the widget tree on the scene that SceneTest provides: which changes it refuses, how
 * widgets are found, which events fire and what is left after a widget dies. Record collects event
 * names in events, so the expectations cover the order of the events as well as their number.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

using WidgetTree = SceneTest;

// Makes a subtree that the window is expected to refuse, even when this widget sits below an
// ordinary parent.
struct GpuWidget : Widget {
    bool NeedsRenderContext() const override { return true; }
};

TEST_F(WidgetTree, RefusesWhatWouldBreakIt)
{
    const LogCapture log;
    window = MakePtr<GUI::Window>();
    window->SetMainWidget(root);
    const auto holder = MakePtr<Widget>();
    holder->AddChild(MakePtr<GpuWidget>());

    EXPECT_FAILURE(panel->AddChild(nullptr), InvalidArgumentException, "child is null");
    EXPECT_FAILURE(panel->AddChild(first), AlreadyContainException, "child");
    EXPECT_FAILURE(panel->AddChild(holder), InvalidOperationException, "can't add this child to the owner frame");
    EXPECT_FAILURE(
        window->SetMainWidget(holder), InvalidOperationException, "can't add this widget to the owner frame");
    EXPECT_FAILURE(panel->GetChild(2), OutOfRangeException, "childe index is out of range");
    EXPECT_FAILURE(holder->CreateDropData(), InvalidOperationException, "OwnerFrame is empty");
    EXPECT_THROW(window->AddChild(holder), UnknownException);
    // first is a child of panel, not of root, so the call reports false and logs a line instead of
    // throwing.
    EXPECT_FALSE(root->RemoveChild(first));
    EXPECT_THAT(log.GetLines(), Contains(HasSubstr("含まれていません: RemoveChild")));
    EXPECT_THAT(panel->GetChildren(), ElementsAre(first, second));
    EXPECT_EQ(window->GetMainWidget(), root);
}

TEST_F(WidgetTree, IsSearchedByPathAndByName)
{
    Open();
    const auto twin = root->AddNewChild<Widget>("First");
    const auto dialog = MakePtr<GUI::Window>();
    dialog->SetName("First");
    window->AddChildFrame(dialog);

    // The double slash encloses an empty segment between Window and Panel; a path that leaves it
    // out, such as /Window/Panel, must find nothing.
    EXPECT_EQ(first->GetFullName(), "/Window//Panel/First");
    EXPECT_THAT(FindWidgetsByPath(first->GetFullName()), ElementsAre(first));
    EXPECT_THAT(FindWidgetsByPath(dialog->GetFullName()), ElementsAre(dialog));
    EXPECT_THAT(FindWidgetsByPath("First"), ElementsAre(first, twin, dialog));
    EXPECT_THAT(FindWidgetsByPath("Window"), ElementsAre(window));
    for (const StringRef path : {"", "/", "/Window/Panel"})
        EXPECT_THAT(FindWidgetsByPath(path), IsEmpty()) << path;
}

TEST_F(WidgetTree, RaisesOnlyTheEventsOfWhatChanged)
{
    Record(first->PositionChanged, "position");
    Record(first->SizeChanged, "size");
    Record(first->VisibleChanged, "visible");
    Record(first->EnableChanged, "enable");
    // The second pass sets the same values again and must raise nothing.
    for (int twice = 0; twice < 2; ++twice) {
        first->SetBounds({10, 10, 5, 5});
        first->SetVisible(false);
        first->SetEnable(false);
    }
    // Here both parts of the bounds change, which gives position and then size; in the loop only
    // the size differed, so position is missing there.
    first->SetBounds({1, 1, 6, 6});
    EXPECT_THAT(events, ElementsAre("size", "visible", "enable", "position", "size"));
}

TEST_F(WidgetTree, ADyingWidgetIsForgottenWithoutEvents)
{
    auto& manager = GetManager();
    Record(first->LostFocus, "lost");
    first->Focus();
    manager.SetHoveredWidget(first.Get());
    manager.SetMouseCapture(first.Get());
    manager.SetDragTarget(first.Get());
    // Comes after Focus, so that there is a focus for the modal entry to save.
    manager.EnterModal(MakePtr<GUI::Window>(), {});
    const auto survivor = first->AddNewChild<Widget>("Survivor");

    // The exchange empties the fixture's own pointer, so that it does not keep the widget alive
    // after the call. survivor is still held here and must lose its parent.
    panel->RemoveChild(std::exchange(first, nullptr));

    EXPECT_THAT((std::array{manager.GetFocus(), manager.GetHoveredWidget(), manager.GetMouseCapture(),
                    manager.GetDragTarget(), manager.GetModalStack().back().savedFocus, survivor->GetParent()}),
        testing::Each(nullptr));
    EXPECT_THAT(events, IsEmpty());
}

}
}
