#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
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
        const auto panel = window->GetTopContainer()->FindPanel(panelId, CurrentEditor()->GetInstanceNumber());
        return panel ? panel->GetOwnerContainer() : nullptr;
    }

    float GetSize(StringRef panelId, float SizeF::*side) const { return FindContainer(panelId)->GetSize().*side; }
};

TEST_F(LayoutTest, TheFactoryRefusesWhatItCannotMakeAndReusesWhatIsDocked)
{
    GUI::DockPanelFactory& factory = *window->GetDockPanelFactory();
    EXPECT_EQ(factory.CreatePanel("StartPanel", {}), factory.CreatePanel("StartPanel", {}));
    EXPECT_THROW(factory.CreatePanel("startpanel", {}), NotImplementedException);
    EXPECT_FAILURE(factory.CreatePanel("ScriptPanel", {}), InvalidOperationException, "編集対象が開かれていません");

    OpenNewProject();
    const int number = CurrentEditor()->GetInstanceNumber();
    EXPECT_EQ(factory.CreatePanel("ScriptPanel", number)->GetOwnerContainer(), FindContainer("ScriptPanel"));
    EXPECT_EQ(factory.CreatePanel("WholeSettingPanel", number)->GetOwnerContainer(), nullptr);
}

TEST_F(LayoutTest, ThePreviewComesBackAtItsHeightEvenAfterARebuild)
{
    OpenNewProject();
    const Vector2I bar = At(*FindContainer("ScriptPanel"), {100, -2});
    const float defaultHeight = GetSize("SlideViewPanel", &SizeF::height);
    Drag(bar, {bar.x, bar.y + 60});
    const float height = GetSize("SlideViewPanel", &SizeF::height);
    ASSERT_NEAR(height, defaultHeight + 60, 3);

    Click(*Find("collapseButton"));
    EXPECT_FALSE(FindContainer("SlideViewPanel"));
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
    const Vector2I bar = At(*FindContainer("ScriptPanel"), {-2, 100});
    Drag(bar, {bar.x + 70, bar.y});
    const float listWidth = GetSize("SlideListPanel", &SizeF::width);
    ASSERT_GT(listWidth, 340);

    const RectF bounds{40, 50, 1500, 900};
    window->SetBounds(bounds);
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
    EXPECT_EQ(CurrentPreferences().Settings["WindowBounds"].ToRectF(), bounds);
}

TEST_F(LayoutTest, OnALaptopScreenAndAtTheSmallestSizeFiveLinesShowAndNothingOverlaps)
{
    // Lines that break in the middle take more room, so that fewer lines fit.
    const std::vector<std::string> lines(7, "十二文字ほどのセリフの行");
    OpenNewProject({{lines}, {{"two"}}});
    const auto script = Find<SlideScriptEditor>("scriptEditor");
    const auto countWholeLines = [&] {
        int count = 0;
        for (int line = 0; line < script->GetLines().Count(); ++line) {
            const RectF rect = script->GetLineRect(line);
            count += rect.y >= 0 && rect.Bottom() <= script->GetHeight();
        }
        return count;
    };
    // Maximised on a 1366 x 768 screen, and smaller than the window can be.
    for (const auto& [name, bounds] : {std::pair{"laptop", RectF{0, 0, 1366, 740}}, {"smallest", {0, 0, 400, 300}}}) {
        SCOPED_TRACE(name);
        const SizeF before = window->GetTopContainer()->GetSize();
        window->SetBounds(bounds);
        ASSERT_TRUE(PumpUntil([&] { return window->GetTopContainer()->GetSize() != before; }));
        Settle();
        SaveScreenshot(*window, String::Format("MainWindow-{}", name));

        EXPECT_GE(countWholeLines(), 5);
        const auto& buttons = Find("topBarPanel")->GetChildren();
        for (std::size_t first = 0; first < buttons.size(); ++first) {
            for (std::size_t second = first + 1; second < buttons.size(); ++second)
                EXPECT_TRUE(RectF::Intersect(buttons[first]->GetBounds(), buttons[second]->GetBounds()).IsEmpty())
                    << buttons[first]->GetName() << " " << buttons[second]->GetName();
        }
        EXPECT_GE(script->GetWidth(), 330);
    }
}

TEST_F(LayoutTest, TheFirstWindowGrowsWithTheResolution)
{
    CloseWindow();
    CurrentPreferences().Settings.RemoveMember("WindowBounds");
    SetDisplayDpi(120);
    OpenWindow();
    EXPECT_EQ(window->GetSize(), (SizeF{1600, 1000}));
}

TEST_F(LayoutTest, DamagedSettingsGiveTheDefaults)
{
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
    GUI::Application::ShowMessageBox(window.Get(), "question", "");
    EXPECT_FALSE(hasRun);
    EXPECT_TRUE(PumpUntil([&] { return hasRun; }));
}

// A box without owner goes over the window that is active, and into the middle of the screen when none is.
TEST_F(LayoutTest, MessageBoxesOpenInTheMiddleOfTheirOwnerOrOfTheScreen)
{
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
        ASSERT_TRUE(PumpUntil([&] { return window->GetNativeWindow()->IsActive() == isWindowShown; }));
        RectI box;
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
    EXPECT_TRUE(PumpUntil([] {
        return CurrentPreferences().Settings.GetVector2("StartGuideWindowPosition", {}) == Vector2{700, 120};
    }));
    guide->CloseButton();
    ASSERT_TRUE(PumpUntil([&] { return !guide->IsVisible(); }));
    EXPECT_FALSE(guide->HasBeenClosed());

    ReopenWindow();
    EXPECT_TRUE(guide->HasBeenClosed());
    ChooseFromMenu("help", "StartGuide");
    EXPECT_TRUE(PumpUntil([] { return Find("GuideWindow")->GetPosition() == Vector2{700, 120}; }));
}

}
}
