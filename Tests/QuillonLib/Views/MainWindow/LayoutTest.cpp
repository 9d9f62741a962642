/*
 * Checks how the main window arranges its panels, what it keeps when it is closed and opened
 * again, and where its message boxes and its guide appear. The tests drag bars and resize a real
 * window, then measure the containers that hold the panels. Layout follows a resize with a delay,
 * so sizes are read after a wait for a change or after settling. The tests for small screens walk
 * the widget tree and cut each control's rectangle to what its parents show, which tells a control
 * that is merely scrolled away from one that is cut off for good.
 */
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Views/GuidePage.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/NumInput.h"
#include "ZorlinGUI/Controls/SelectBoxBase.h"
#include "ZorlinGUI/Controls/Slider.h"
#include "ZorlinGUI/Docking/DockContainer.h"

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

class LayoutTest : public MainWindowTest {
public:
    // Null when the panel is not docked.
    GUI::DockContainer* FindContainer(StringRef panelId) const
    {
        // Panels are looked up by id and by the number of the editor they belong to, so a project
        // must be open.
        const auto panel = window->GetTopContainer()->FindPanel(panelId, CurrentEditor()->GetInstanceNumber());
        return panel ? panel->GetOwnerContainer() : nullptr;
    }

    // The side is a pointer to a member, width or height. The panel must be docked, as the
    // container is used without a test for null.
    float GetSize(StringRef panelId, float SizeF::*side) const { return FindContainer(panelId)->GetSize().*side; }

    // Lines that break in the middle take more room, so that fewer lines fit.
    void OpenProjectOfLongLines()
    {
        OpenNewProject({{std::vector<std::string>(7, "十二文字ほどのセリフの行")}, {{"two"}}});
    }

    // Of the script editor, those that show from top to bottom.
    static int CountWholeLines()
    {
        const auto script = Find<SlideScriptEditor>("scriptEditor");
        int count = 0;
        for (int line = 0; line < script->GetLines().Count(); ++line) {
            const RectF rect = script->GetLineRect(line);
            // Adds 1 for a line that lies wholly within the editor's height; a line cut off at
            // either edge adds 0.
            count += rect.y >= 0 && rect.Bottom() <= script->GetHeight();
        }
        return count;
    }
};

TEST_F(LayoutTest, TheFactoryRefusesWhatItCannotMakeAndReusesWhatIsDocked)
{
    GUI::DockPanelFactory& factory = *window->GetDockPanelFactory();
    EXPECT_EQ(factory.CreatePanel("StartPanel", {}), factory.CreatePanel("StartPanel", {}));
    // Panel ids are case-sensitive.
    EXPECT_THROW(factory.CreatePanel("startpanel", {}), NotImplementedException);
    EXPECT_FAILURE(factory.CreatePanel("ScriptPanel", {}), InvalidOperationException, "編集対象が開かれていません");

    OpenNewProject();
    const int number = CurrentEditor()->GetInstanceNumber();
    // A panel that is already docked is handed back in its container, while one that is not docked
    // comes without an owner, for the caller to place.
    EXPECT_EQ(factory.CreatePanel("ScriptPanel", number)->GetOwnerContainer(), FindContainer("ScriptPanel"));
    EXPECT_EQ(factory.CreatePanel("WholeSettingPanel", number)->GetOwnerContainer(), nullptr);
}

TEST_F(LayoutTest, ThePreviewComesBackAtItsHeightEvenAfterARebuild)
{
    OpenNewProject();
    // The point lies 2 pixels above the script's container, on the bar between it and the preview.
    // Dragging it down by 60 makes the preview 60 higher.
    const Vector2I bar = At(*FindContainer("ScriptPanel"), {100, -2});
    const float defaultHeight = GetSize("SlideViewPanel", &SizeF::height);
    Drag(bar, {bar.x, bar.y + 60});
    const float height = GetSize("SlideViewPanel", &SizeF::height);
    ASSERT_NEAR(height, defaultHeight + 60, 3);

    Click(*Find("collapseButton"));
    EXPECT_FALSE(FindContainer("SlideViewPanel"));
    // The window is reopened while the preview is collapsed, so the height has to survive although
    // no container shows it.
    ReopenWindow();
    EXPECT_FALSE(FindContainer("SlideViewPanel"));
    Click(*Find("collapseButton"));
    EXPECT_NEAR(GetSize("SlideViewPanel", &SizeF::height), height, 1);
    EXPECT_FALSE(CurrentPreferences().GetIsPreviewCollapsed());
}

TEST_F(LayoutTest, TheWindowAndItsColumnsKeepTheirSizes)
{
    OpenNewProject();
    EXPECT_EQ(window->GetBounds(), (RectF{0, 0, 1280, 800}));
    // This is the bar to the left of the script. The list starts at 280, so dragging by 70 gives
    // about 350, above the 340 required below.
    const Vector2I bar = At(*FindContainer("ScriptPanel"), {-2, 100});
    Drag(bar, {bar.x + 70, bar.y});
    const float listWidth = GetSize("SlideListPanel", &SizeF::width);
    ASSERT_GT(listWidth, 340);

    const RectF bounds{40, 50, 1500, 900};
    window->SetBounds(bounds);
    // Waits for the content to follow the new width of 1500. The list must keep its own width, so
    // the room gained goes to the other columns.
    ASSERT_TRUE(PumpUntil([&] { return window->GetTopContainer()->GetWidth() > 1400; }));
    Settle();
    EXPECT_NEAR(GetSize("SlideListPanel", &SizeF::width), listWidth, 1);
    ReopenWindow();
    EXPECT_EQ(window->GetBounds(), bounds);
    EXPECT_NEAR(GetSize("SlideListPanel", &SizeF::width), listWidth, 1);

    window->SetShowState(GUI::ShowState::Maximized);
    ASSERT_TRUE(PumpUntil([&] { return window->GetTopContainer()->GetWidth() > 1800; }));
    Settle();
    ReopenWindow();
    EXPECT_TRUE(PumpUntil([&] { return window->GetShowState() == GUI::ShowState::Maximized; }));
    // The stored bounds are those from before maximising, so that the window has a size to return
    // to.
    EXPECT_EQ(CurrentPreferences().Settings["WindowBounds"].ToRectF(), bounds);
}

TEST_F(LayoutTest, OnALaptopScreenAndAtTheSmallestSizeFiveLinesShowAndNothingOverlaps)
{
    OpenProjectOfLongLines();
    const auto script = Find<SlideScriptEditor>("scriptEditor");
    // Maximised on a 1366 x 768 screen, and smaller than the window can be.
    for (const auto& [name, bounds] : {std::pair{"laptop", RectF{0, 0, 1366, 740}}, {"smallest", {0, 0, 400, 300}}}) {
        SCOPED_TRACE(name);
        const SizeF before = window->GetTopContainer()->GetSize();
        window->SetBounds(bounds);
        // Waits for a change of size rather than for the bounds asked for: 400 x 300 is below the
        // window's minimum and is never reached.
        ASSERT_TRUE(PumpUntil([&] { return window->GetTopContainer()->GetSize() != before; }));
        Settle();
        SaveScreenshot(*window, String::Format("MainWindow-{}", name));

        EXPECT_GE(CountWholeLines(), 5);
        const auto& buttons = Find("topBarPanel")->GetChildren();
        for (std::size_t first = 0; first < buttons.size(); ++first) {
            for (std::size_t second = first + 1; second < buttons.size(); ++second)
                EXPECT_TRUE(RectF::Intersect(buttons[first]->GetBounds(), buttons[second]->GetBounds()).IsEmpty())
                    << buttons[first]->GetName() << " " << buttons[second]->GetName();
        }
        EXPECT_GE(script->GetWidth(), 330);
    }
}

// ctest gives the suites below screens of 1024 x 768 and 1366 x 768 pixels, on which the window's smallest size of
// elsewhere does not fit.
class ScreenTest : public LayoutTest {
public:
    // Converts both corners to screen pixels, so that widgets at different depths of the tree can
    // be compared.
    static RectI GetScreenRect(const Widget& widget)
    {
        const Vector2I topLeft = At(widget, {});
        const Vector2I bottomRight = At(widget, {widget.GetWidth(), widget.GetHeight()});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }

    struct Control {
        String name;
        RectI whole; ///< In screen pixels.
        RectI shown; ///< The part of it that its panels show; empty when they have scrolled it out of sight.
    };

    // The buttons, boxes and sliders of the shown widgets.
    static std::vector<Control> FindControls(const Widget& parent, const RectI& shown)
    {
        std::vector<Control> controls;
        for (const auto& child : parent.GetChildren()) {
            const Widget& widget = *child;
            if (!widget.IsVisible())
                continue;
            const RectI whole = GetScreenRect(widget);
            // The visible part is what remains within the part its parent shows. If a panel shows
            // rows 100 to 200 and a control covers 180 to 220, the control's part is 20 pixels
            // high, although its whole height is 40.
            const RectI part = RectI::Intersect(whole, shown);
            if (dynamic_cast<const GUI::Button*>(&widget) || dynamic_cast<const GUI::NumInput*>(&widget)
                || dynamic_cast<const GUI::SelectBoxBase*>(&widget) || dynamic_cast<const GUI::Slider*>(&widget))
                controls.push_back({widget.GetName(), whole, part});
            // Passes on the visible part, not the whole rectangle, so that the cuts of all the
            // parents add up.
            std::ranges::move(FindControls(widget, part), std::back_inserter(controls));
        }
        return controls;
    }

    // As the window opens, every control of both tabs shows whole. As small as the user can make it, every control
    // can still be reached: a column too narrow for a control cuts off its side, such as a slider's box or a list's
    // arrow, for good, while a panel that scrolls cuts off only its top or its bottom.
    void ExpectEveryControlToFit(SizeI screenSize)
    {
        // The sizes below mean something just on the expected screen. The ASSERT leaves this
        // helper at once, and nothing follows it in the tests that call it.
        const RectI screen = GetDesktop().GetScreenRect();
        ASSERT_EQ(screen.Size(), screenSize) << "ctest runs this suite on a screen of that size";
        OpenProjectOfLongLines();
        for (const auto& [name, bounds] :
            {std::pair{"opened", std::optional<RectF>()}, {"smallest", RectF{0, 0, 400, 300}}}) {
            SCOPED_TRACE(name);
            // The first case has no bounds and keeps the size the window chose for itself on
            // opening.
            if (bounds)
                window->SetBounds(*bounds);
            Settle();
            const RectI frame = window->GetNativeWindow()->GetWindowRect();
            EXPECT_EQ(RectI::Intersect(frame, screen), frame)
                << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
            for (const char* tab : {"tab:RightColumnPanel_SE", "tab:RightColumnPanel_Slide"}) {
                Click(*Find(tab));
                Settle();
                // Adding 4 skips "tab:", since a colon cannot stand in a Windows file name.
                SaveScreenshotOver(*window,
                    String::Format("MainWindow-{}x{}-{}-{}", screenSize.width, screenSize.height, name, tab + 4))(
                    screen);
                for (const Control& control : FindControls(*window, GetScreenRect(*window))) {
                    SCOPED_TRACE(String::Format("{} {}", tab, control.name));
                    if (!bounds) {
                        EXPECT_EQ(control.shown, control.whole)
                            << control.shown.width << "x" << control.shown.height << " of " << control.whole.width
                            << "x" << control.whole.height << " shown";
                        continue;
                    }
                    // A control scrolled wholly out of sight can be scrolled back. For the others
                    // the left edge and the width must be complete, while the top or the bottom
                    // may be cut.
                    if (control.shown.IsEmpty())
                        continue;
                    EXPECT_EQ(RectI::Intersect(control.shown, screen), control.shown);
                    EXPECT_EQ(control.shown.x, control.whole.x);
                    EXPECT_EQ(control.shown.width, control.whole.width);
                }
            }
            EXPECT_GE(CountWholeLines(), 5);
        }
    }
};

using SmallScreenTest = ScreenTest;
using LaptopScreenTest = ScreenTest;

TEST_F(SmallScreenTest, TheWindowFitsEveryControlCanBeReachedAndFiveLinesShow)
{
    ExpectEveryControlToFit({1024, 768});
}

TEST_F(LaptopScreenTest, TheWindowFitsEveryControlCanBeReachedAndFiveLinesShow)
{
    ExpectEveryControlToFit({1366, 768});
}

TEST_F(LayoutTest, TheFirstWindowGrowsWithTheResolution)
{
    CloseWindow();
    // Removed after the closing and before the opening, so that the new window finds no stored
    // bounds and works out its first size.
    CurrentPreferences().Settings.RemoveMember("WindowBounds");
    SetDisplayDpi(120);
    OpenWindow();
    // 120 dpi is 1.25 times the usual 96, so 1280 x 800 becomes 1600 x 1000.
    EXPECT_EQ(window->GetSize(), (SizeF{1600, 1000}));
}

TEST_F(LayoutTest, DamagedSettingsGiveTheDefaults)
{
    // The files are damaged while no window is open, so that the next opening reads them. A list
    // 280 wide and a working PageDown show that the layout and the keys are the defaults.
    CloseWindow();
    FileSystem::WriteAtomically(GetDockLayoutFilePath(), "type = [");
    FileSystem::WriteAtomically(GetKeySettingFilePath(), "= =");
    CurrentPreferences().Settings["WindowBounds"] = "wide";
    OpenWindow();
    OpenNewProject();
    EXPECT_NEAR(GetSize("SlideListPanel", &SizeF::width), 280, 1);
    PressKeys("PageDown");
    EXPECT_EQ(CurrentProject()->GetCurrentSlideIndex(), 1);
}

TEST_F(LayoutTest, UnpromptedStepsWaitUntilAMessageBoxHasBeenAnswered)
{
    bool hasRun = false;
    window->RunUnprompted(0, [&] { hasRun = true; });
    dialogs.AnswerMessageBox();
    // The box pumps messages until it is answered, so a step with a delay of 0 would get its turn
    // while the question is still open. It has to wait until the call has returned.
    GUI::Application::ShowMessageBox(window.Get(), "question", "");
    EXPECT_FALSE(hasRun);
    EXPECT_TRUE(PumpUntil([&] { return hasRun; }));
}

// A box without owner goes over the window that is active, and into the middle of the screen when none is.
TEST_F(LayoutTest, MessageBoxesOpenInTheMiddleOfTheirOwnerOrOfTheScreen)
{
    // The centre of these bounds is (920, 580). It must differ from the middle of the screen, or
    // the cases could not tell the two places apart.
    const RectF bounds{420, 260, 1000, 640};
    window->SetBounds(bounds);
    ASSERT_TRUE(PumpUntil([&] { return window->GetBounds() == bounds; }));
    Settle();
    const String longText
        = String::Format("「{}.pptx」を読み込めません。\r\nthe file is damaged", std::string(90, 'x'));
    const auto showError = [&](const GUI::Frame* owner) { ShowErrorMessageBox(owner, longText); };
    const auto ask = [&](const GUI::Frame* owner) {
        GUI::Application::ShowMessageBox(
            owner, "保存しますか？", "", GUI::MessageBoxIcon::Question, GUI::MessageBoxButtons::YesNoCancel);
    };
    const RectI owner = window->GetNativeWindow()->GetWindowRect();
    const RectI screen = GetDesktop().GetScreenRect();
    const std::tuple<const char*, std::function<void(const GUI::Frame*)>, const GUI::Frame*, bool, RectI> cases[] = {
        {"error over the window", showError, window.Get(), true, owner},
        {"question over the window", ask, window.Get(), true, owner},
        {"error without owner", showError, nullptr, true, owner},
        {"error without owner or window", showError, nullptr, false, screen},
    };
    for (const auto& [name, show, frame, isWindowShown, area] : cases) {
        SCOPED_TRACE(name);
        window->SetVisible(isWindowShown);
        // With the window hidden no window is active, which is what the last case needs. A switch
        // that is not waited for would leave the state of the case before.
        ASSERT_TRUE(PumpUntil([&] { return window->GetNativeWindow()->IsActive() == isWindowShown; }));
        RectI box;
        // Queued before the box is shown, because showing it blocks until the answer. The callback
        // takes the rectangle while the box still exists.
        dialogs.AnswerMessageBox(GUI::MessageBoxResult::Cancel, [&](const RectI& seen) { box = seen; });
        show(frame);
        constexpr int Tolerance = 2;
        const auto where = testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height;
        EXPECT_NEAR(box.Center().x, area.Center().x, Tolerance) << where;
        EXPECT_NEAR(box.Center().y, area.Center().y, Tolerance) << where;
    }
}

TEST_F(LayoutTest, TheGuideOpensByItselfOnlyHidesAndEndsWithTheWindow)
{
    CurrentPreferences().SetIsShowGuideAtStart(true);
    ReopenWindow();
    ASSERT_TRUE(PumpUntil([] { return !GUI::FindWidgetsByPath("GuideWindow").IsEmpty(); }));
    const auto guide = Find<GUI::Window>("GuideWindow");
    WaitUntilActive(*guide);
    Click(*Find("showGuideAtStart"));
    EXPECT_FALSE(CurrentPreferences().GetIsShowGuideAtStart());

    guide->SetPosition({700, 120});
    // The position is stored through the message loop, so it is waited for before the guide is
    // closed.
    EXPECT_TRUE(PumpUntil([] {
        return CurrentPreferences().Settings.GetVector2("StartGuideWindowPosition", {}) == Vector2{700, 120};
    }));
    guide->CloseButton();
    ASSERT_TRUE(PumpUntil([&] { return !guide->IsVisible(); }));
    // The close button hides the guide and keeps the window object; it is closed for good when the
    // main window goes.
    EXPECT_FALSE(guide->HasBeenClosed());

    ReopenWindow();
    EXPECT_TRUE(guide->HasBeenClosed());
    // The box was unticked, so the reopened window shows no guide by itself. The one opened from
    // the menu must take the stored position.
    ChooseFromMenu("help", "StartGuide");
    EXPECT_TRUE(PumpUntil([] { return Find("GuideWindow")->GetPosition() == Vector2{700, 120}; }));
}

// Unticking the box gives it the keys of the guide; when はじめる then hides the guide, the window takes them again,
// as it does when the guide is closed untouched.
TEST_F(LayoutTest, AfterTheGuideTheWindowTakesTheKeysWhetherItsBoxWasTickedOrNot)
{
    // The start button is looked for in a picture of the page. The point found is relative to the
    // page, so the page's place on the screen is added.
    const auto findStartButton = [this](const GUI::Window& guide) -> std::optional<Vector2I> {
        const auto found = FindGuideStartButton(*Capture(*guide.GetMainWidget()));
        return found ? std::optional(At(*guide.GetMainWidget(), {}) + *found) : std::nullopt;
    };
    for (const bool unticks : {false, true}) {
        SCOPED_TRACE(unticks ? "unticked" : "untouched");
        // Set again in each pass, because unticking the box in a pass clears it.
        CurrentPreferences().SetIsShowGuideAtStart(true);
        ReopenWindow();
        ASSERT_TRUE(PumpUntil([] { return !GUI::FindWidgetsByPath("GuideWindow").IsEmpty(); }));
        const auto guide = Find<GUI::Window>("GuideWindow");
        WaitUntilActive(*guide);
        std::optional<Vector2I> startButton;
        // The page may not be drawn yet, so the picture is taken again until the button is found,
        // and its place is kept for the click below.
        ASSERT_TRUE(PumpUntil([&] { return (startButton = findStartButton(*guide)).has_value(); }));
        if (unticks)
            Click(*Find("showGuideAtStart"));
        Click(*startButton);
        ASSERT_TRUE(PumpUntil([&] { return !guide->IsVisible(); }));
        WaitUntilActive(*window);
        dialogs.CancelFileDialog();
        // The window being active does not prove that it takes the keys. The file dialog that
        // Ctrl+N opens does.
        PressKeys("Ctrl+N");
        WaitForAnswers();
    }
}

}
}
