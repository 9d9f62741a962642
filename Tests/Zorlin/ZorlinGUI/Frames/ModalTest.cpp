/*
 * Checks what modal dialogs and popups do to the windows below them: who gets input, who has the
 * focus afterwards, and when the results arrive. The fixture opens a main window, and its helpers
 * show blue frames on top whose results go into the same list of events as the recorded input. The
 * order of that list is what most tests compare. ShowModal and ShowPopup return while the frame is
 * still open, so each test goes on to act and close it itself.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinGUI/Frames/FixedWindow.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Testing {
namespace {

class Modal : public SceneTest {
protected:
    Modal() { Open(); }

    template <typename T>
    Ptr<T> Make(StringRef name)
    {
        auto frame = MakePtr<T>();
        frame->SetName(name);
        frame->SetPosition({700, 100});
        frame->SetClientSize({100, 60});
        frame->SetMainWidget(MakePtr<Box>(RectF{}, Blue));
        return frame;
    }

    Ptr<Frame> ShowDialog(StringRef name, const Ptr<Frame>& owner)
    {
        const auto dialog = Make<FixedWindow>(name);
        dialog->ShowModal(owner, recordResult);
        // Keys sent before the dialog is active could still go to another window.
        WaitUntilActive(*dialog);
        return dialog;
    }

    Ptr<PopupPanel> ShowPopup(StringRef name, Widget& parent)
    {
        auto popup = Make<PopupPanel>(name);
        // The popup is placed relative to its parent, 70 below its top left corner, so the
        // position set in Make does not count.
        popup->ShowPopup(&parent, {0, 70}, recordResult);
        Settle();
        return popup;
    }

    // Notes the name and result of a closed frame, such as "Dialog=7".
    const ModalCallback recordResult = [this](const Ptr<Widget>& frame, int result) {
        events.push_back(String::Format("{}={}", frame->GetName(), result));
    };
};

TEST_F(Modal, ADialogShutsItsOwnerOffUntilItCloses)
{
    const auto input = panel->AddNewChild<InputBox>("Input", RectF{10, 60, 200, 40});
    input->Focus();
    Record(first->MouseDown, "owner pressed");
    Record(first->MouseWheel, "owner wheel");
    Record(input->Undo, "owner undo");
    Record(window->OnClosing, "owner closing");
    const auto dialog = ShowDialog("Dialog", window);
    Record(dialog->OnClosed, "closed");

    // Everything up to the click on the dialog is aimed at the owner, and none of it may be
    // recorded.
    Type("a");
    PressKeys("Ctrl+Z");
    Click(*first);
    TurnWheel(CenterOf(*first), 1);
    window->CloseButton();
    WaitUntilActive(*dialog);
    Click(*dialog->GetMainWidget());
    EXPECT_TRUE(dialog->GetMainWidget()->IsFocused());

    dialog->SetModalResult(7);
    dialog->Close();
    // The callback has not run yet when Close returns. Its "Dialog=7" arrives later through the
    // message loop, but still before the owner takes the next click.
    EXPECT_THAT(TakeEvents(), ElementsAre("closed"));
    WaitUntilActive(*window);
    Type("b");
    Click(*first);
    // The "b" shows that the input has its focus back, and the missing "a" that the owner was shut
    // off before.
    EXPECT_EQ(input->GetText(), "b");
    EXPECT_THAT(events, ElementsAre("Dialog=7", "owner pressed"));
}

TEST_F(Modal, ADialogThatClosesBelowAnotherStillGivesItsOwnerBack)
{
    // The upper dialog belongs to the same owner or to none. Once the lower one has closed, the
    // window may be enabled only in the second case, as the upper dialog still holds it in the
    // first.
    for (const auto& upperOwner : std::initializer_list<Ptr<Frame>>{window, nullptr}) {
        first->Focus();
        const auto lower = ShowDialog("Lower", window);
        lower->Focus();
        const auto upper = ShowDialog("Upper", upperOwner);
        lower->Close();
        EXPECT_EQ(window->IsEnable(), upperOwner == nullptr);
        EXPECT_EQ(GetManager().GetModalFrame(), upper.Get());
        upper->Close();
        Settle();
        EXPECT_TRUE(window->IsEnable());
        EXPECT_TRUE(first->IsFocused());
        EXPECT_THAT(TakeEvents(), ElementsAre("Lower=0", "Upper=0"));
    }
    // With no modal frame left, there is nothing to leave.
    EXPECT_FALSE(GetManager().LeaveModal(0));
}

TEST_F(Modal, OneClickClosesAChainOfPopupsAndGoesOn)
{
    const auto outer = ShowPopup("Outer", *first);
    const auto inner = ShowPopup("Inner", *outer);
    EXPECT_EQ(outer->GetPosition(), first->LocalToScreen({0, 70}));
    EXPECT_EQ(GetPixel(*inner, {5, 5}), Blue.ToPixel());
    // Popups close from the innermost outwards, so the outer one refuses while the inner one is
    // open.
    EXPECT_FAILURE(outer->Close(), InvalidOperationException, "this panel is not current modal frame");
    RecordAt(inner->GetMainWidget()->Click, "inner");
    Record(second->MouseWheel, "wheel");
    Record(second->MouseEnter, "hover");
    Record(second->MouseDown, "second");

    Click(At(*inner, {3, 4}));
    EXPECT_TRUE(window->GetNativeWindow()->IsActive());
    // The wheel and the hover over the window below are held back by the popups, while the press
    // that follows gets through and closes both.
    TurnWheel(CenterOf(*second), 1);
    PressButton();
    EXPECT_THAT(TakeEvents(), ElementsAre("inner 3,4", "second", "Inner=0", "Outer=0"));
    ReleaseButton();
    EXPECT_THAT(window->GetChildFrames(), IsEmpty());

    // A closed popup can be shown again, also without a callback.
    outer->ShowPopup(first.Get(), {}, {});
    EXPECT_TRUE(outer->IsCreated());
}

TEST_F(Modal, APopupClosesOnTheTitleBarAndWhenAnotherWindowTakesOver)
{
    ShowPopup("Title", *first);
    // A negative y lies above the client area, on the title bar.
    Click(At(*root, {200, -8}));
    EXPECT_THAT(TakeEvents(), ElementsAre("Title=0"));

    // The argument is evaluated first, so Outer is open before Inner is attached to it.
    ShowPopup("Inner", *ShowPopup("Outer", *first));
    Show(Make<FixedWindow>("Other"));
    EXPECT_THAT(events, ElementsAre("Inner=0", "Outer=0"));
}

TEST_F(Modal, TheLastWindowsCallbackArrivesInALoopThatWaitsForQuit)
{
    // With the main window gone, the splash is the last one open.
    window->Close();
    const auto splash = Make<FixedWindow>("Splash");
    splash->ShowModal(nullptr, [&](auto frame, int result) {
        recordResult(frame, result);
        Application::Quit();
    });
    // Posted before the loop starts, so that it runs inside it. The loop ends only through the
    // Quit in the callback, and would not return if that callback were dropped.
    Application::PostAsyncCall([&] { splash->Close(); });
    Application::RunUntilQuit();
    EXPECT_THAT(events, ElementsAre("Splash=0"));
}

}
}
