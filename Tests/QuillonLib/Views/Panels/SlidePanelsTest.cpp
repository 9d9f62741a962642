/*
 * Covers the slide list, the slide view, the tool panel and the start panel. Tests change the
 * project or the editor, then look at the texts, rectangles and pixels that a panel shows, or at
 * the commands its buttons ran. Several changes reach a panel through an editor event or refresh
 * that the test sets off itself. Expected positions and times follow from the window size and the
 * waits in the script lines.
 */
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Panels/PresentationToolPanel.h"
#include "QuillonLib/Views/Panels/SlideListPanel.h"
#include "QuillonLib/Views/Panels/SlideViewPanel.h"
#include "QuillonLib/Views/Panels/StartPanel.h"
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"
#include "Tests/Support/Media/MediaTools.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cfloat>

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

namespace {

class SlideListPanelTest : public Testing::PanelTest {
protected:
    // Each slide holds one wait of 61 seconds, which the list shows as 1:01.
    void openSlides(std::size_t count) { OpenProject(std::vector<Testing::MadeSlide>(count, {{"[61.0秒]"}})); }
    void show(SizeF size) { m_list = showPanel<SlideListPanel>(size).Get(); }
    SlideValSet& item(int index) const { return *m_list->FindSlideValSet(project().Slides.at(index)); }

    // The named element must be a direct child of the item's figure.
    bool shows(int index, const String& elementName) const
    {
        const auto& elements = item(index).GetFigure()->GetChildren();
        return (*std::ranges::find(elements, elementName, &GraphicsElement::GetName))->IsVisible();
    }

    SlideListPanel* m_list = nullptr;
};

using SlideViewPanelTest = Testing::PanelTest;
using PresentationToolPanelTest = Testing::PanelTest;
using StartPanelTest = Testing::PanelTest;

}

TEST(SlideValSet, ShowsWholeMinutesAndSeconds)
{
    // Fractions are dropped, so 59.9 gives 0:59. Minutes are not turned into hours: 3600 gives
    // 60:00. The largest 64-bit signed count of seconds, 9223372036854775807, is
    // 153722867280912930 minutes and 7 seconds; longer times show that value with a plus sign.
    for (const auto& [seconds, text] :
        std::map<double, String>{{0, "0:00"}, {59.9, "0:59"}, {60, "1:00"}, {3600, "60:00"}, {1e12, "16666666666:40"},
            {9.2e18, "153333333333333333:20"}, {1e30, "153722867280912930:07+"}, {FLT_MAX, "153722867280912930:07+"}})
        EXPECT_EQ(SlideValSet::FormatDuration(seconds), text) << seconds;
}

TEST_F(SlideListPanelTest, ClicksAndArrowKeysChooseASlideThatStaysInView)
{
    openSlides(20);
    show({300, 400});
    // A width of 216 at 16:9 makes a height of 121.5. The first slide starts at 2, and after a gap
    // of 16 the second starts at 2 + 121.5 + 16 = 139.5.
    EXPECT_EQ(item(1).GetRect(), (RectF{44, 139.5f, 216, 121.5f}));
    // 131 lies in the gap between the first slide's end at 123.5 and the second's start at 139.5.
    Click(At(*m_list, {100, 131}));
    PressKeys("Up");
    EXPECT_EQ(project().GetCurrentSlideIndex(), 0);

    Click(At(*m_list, item(2).GetRect().Center()));
    PressKeys("Down");
    EXPECT_EQ(project().GetCurrentSlideIndex(), 3);
    // The list scrolls just far enough to show the chosen slide with a margin of 16 below it.
    EXPECT_EQ(item(3).GetRect().Bottom(), 400 - 16);

    goToSlide(19);
    // The last slide stays chosen, since the arrow keys do not wrap round.
    PressKeys("Down");
    EXPECT_EQ(project().GetCurrentSlideIndex(), 19);
    // A slide far out of view adds no visible text, so number 4 is missing.
    EXPECT_THAT(getTexts(m_list->GetFigure()), AllOf(Contains("20"), Contains("1:01"), Not(Contains("4"))));
    goToSlide(5);
    // Coming from below, the slide stops at the upper edge, with the same margin of 16.
    EXPECT_EQ(item(5).GetRect().y, 16);
    TurnWheel(CenterOf(*m_list), 2);
    EXPECT_EQ(item(5).GetRect().y, 16 + 121.5f);
}

TEST_F(SlideListPanelTest, ShowsTheSlidesAndNumbersThatASyncLeaves)
{
    openSlides(3);
    show({300, 600});
    // Removing the slide and renumbering the others does not go through the editor. The event
    // fired below is what tells the list to rebuild.
    project().Slides.RemoveAt(0);
    slide(0).PptSlide->SlideNumber = 1;
    slide(1).PptSlide->SlideNumber = 2;
    editor->PptSlidesReloaded.Fire();
    EXPECT_THAT(getTexts(m_list->GetFigure()), ElementsAre("1:01", "1", "1:01", "2"));
    EXPECT_EQ(item(0).GetRect().y, 2);
}

TEST_F(SlideListPanelTest, BarsJoinTheSlidesOfOnePieceOfMusic)
{
    const String first = AddMusic("a.wav");
    const String second = AddMusic("b.wav");
    openSlides(8);
    show({200, 700});
    // Slides 0 and 4 start the same piece and share a colour. Slide 1 continues the first run, and
    // slide 2 stops it. Slide 6 names a file that is not in the library, so neither it nor slide 7
    // gets a bar.
    for (const auto& [index, key] : std::map<int, String>{{0, first}, {4, first}, {5, second}, {6, "gone.wav"}}) {
        project().Slides[index]->SetBgmMode(QlnBgmMode::Start);
        project().Slides[index]->SetBgmItem(key);
    }
    editor->ChangeBgmMode(project().Slides[2], QlnBgmMode::Stop);

    const auto& palette = GetQuillonGUIStyle()->SlidePalette;
    const Color none = GetQuillonGUIStyle()->Base.BackColor.Normal;
    const Color expected[] = {palette[0], palette[0], none, none, palette[0], palette[1], none, none};
    const auto barColorAt = [&](float y) { return GetPixel(*m_list, {33, y}); };
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(barColorAt(item(index).GetRect().Center().y), expected[index].ToPixel()) << index;
    // 8 below a slide is the middle of the gap. The bar crosses it from slide 0 to 1, where the
    // music goes on, but not from 4 to 5, where another piece starts.
    EXPECT_EQ(barColorAt(item(0).GetRect().Bottom() + 8), palette[0].ToPixel());
    EXPECT_EQ(barColorAt(item(4).GetRect().Bottom() + 8), none.ToPixel());
    SaveScreenshot(*m_list, "slide-list-music");
}

TEST_F(SlideListPanelTest, MarksWarningsEffectsAndHiddenSlides)
{
    const String key = AddEffect("bell.wav");
    // The first slide has one click that no script line answers, which is what its warning is
    // about.
    OpenProject({{.Lines = {""}, .Clicks = 1}, {.Lines = {""}, .IsHidden = true}});
    // The thumbnails are there before the list is.
    for (const SlidePtr& slide : project().Slides)
        slide->SetThumbnail(MakePtr<Bitmap32>(SizeI{16, 9}));
    show({300, 400});
    EXPECT_EQ(GetPixel(*m_list, item(0).GetRect().Center()), Bitmap32::OpaqueBlack);
    // The black thumbnail of a hidden slide is faded to a light grey of about 0.7 * 255 = 178.
    EXPECT_NEAR(GetPixel(*m_list, item(1).GetRect().Center()).g, 0.7 * 255, 10);

    slide().SetThumbnail(MakePtr<Bitmap32>(SizeI{1920, 1080}, Pixel{0, 200, 0, 255}));
    EXPECT_EQ(GetPixel(*m_list, item(0).GetRect().Center()), (Pixel{0, 200, 0, 255}));

    editor->SetSlideSe(project().Slides[1], editor->FindSeItem(key));
    EXPECT_TRUE(shows(1, "SeMark"));
    EXPECT_FALSE(shows(0, "SeMark"));
    // The refresh is what brings the warning up to date, here and again after the click has been
    // inserted.
    editor->RefreshCurrentSlideBlocks();
    EXPECT_TRUE(shows(0, "Warning"));
    EXPECT_FALSE(shows(1, "Warning"));
    SaveScreenshot(*m_list, "slide-list-marks");
    editor->InsertScriptText(project().Slides[0], {}, "[クリック]", {});
    editor->RefreshCurrentSlideBlocks();
    EXPECT_FALSE(shows(0, "Warning"));
}

TEST_F(SlideViewPanelTest, ItsWarningsOfferTheRecordingAndExplainMedia)
{
    OpenProject({{{""}}});
    slide().PptSlide->Shapes.emplace_back(std::make_shared<PptObjects::PptShape>())->IsVideo = true;
    const auto view = showPanel<SlideViewPanel>({500, 300});
    ASSERT_THAT(getTexts(view->GetFigure()), ElementsAre("プレビュー動画未使用", "音声・動画があります"));
    // Warning 0 is about the unused preview video and warning 1 about the media, in the order of
    // the texts above.
    const auto answer = [&](int warning, MessageBoxResult result) {
        dialogs.AnswerMessageBox(result);
        Click(At(*view, view->GetWarnings()[warning]->GetRect().Center()));
        WaitUntilActive(*view->GetOwnerFrame());
        return dialogs.GetSeen().at(dialogs.GetSeen().size() - 1).text.std_str();
    };
    EXPECT_THAT(answer(1, MessageBoxResult::OK), StartsWith("このスライドでは音声や動画が使用されています。"));
    EXPECT_THAT(answer(0, MessageBoxResult::No), HasSubstr("プレビュー動画を録画しますか？"));
    EXPECT_THAT(m_commands, IsEmpty());
    answer(0, MessageBoxResult::Yes);
    EXPECT_THAT(m_commands, ElementsAre("CapturePptSlide"));
}

TEST_F(SlideViewPanelTest, ShowsTheCurrentSlidesFrameOnceThereIsAPreviewVideo)
{
    OpenProject({{{"[1秒]"}}, {{"[1秒]"}}});
    const auto view = showPanel<SlideViewPanel>({500, 300});
    const auto showsSoon = [&](auto isRight) {
        return PumpUntil([&] { return isRight(GetPixel(*view, view->GetClientRect().Center())); });
    };

    // Red for a second, then cyan.
    FileSystem::CreateDirectories(project().GetSlideImageDir());
    // The backslash reaches FFmpeg and keeps the comma inside gte from ending the filter. Negating
    // red from second 1 on gives cyan.
    Testing::RunFFmpeg("-f lavfi -i color=red:s=64x48:d=2 -vf negate=enable=gte(t\\,1) -pix_fmt yuv420p",
        project().GetPreviewVideoPath().ToString());
    // The first slide stands from 0.2 to 0.8 and the second from 1.2 to 1.8, so each falls within
    // one colour.
    FileSystem::WriteAtomically(
        project().GetPreviewLogPath(), "0.2,,EndTransition\n0.8,,NextSlide\n1.2,,EndTransition\n1.8,,NextSlide\n");
    editor->OpenPptVideoAndLogFile();
    // The limits are loose because the video's colours do not come back exactly. The frame may
    // arrive late, so the pixel is read until it fits.
    EXPECT_TRUE(showsSoon([](Pixel pixel) { return pixel.r > 200 && pixel.g < 50; }));
    EXPECT_THAT(view->GetWarnings(), IsEmpty());

    goToSlide(1);
    EXPECT_TRUE(showsSoon([](Pixel pixel) { return pixel.r < 50 && pixel.g > 200; }));
}

TEST_F(PresentationToolPanelTest, RunsTheWindowsCommandsAndTotalsTheShownSlides)
{
    OpenProject({{{"[60.0秒]", ""}}, {.Lines = {"[30.0秒]"}, .IsHidden = true}});
    const auto tools = showPanel<PresentationToolPanel>({260, 101});
    // Every button is clicked once, in the panel's order, which the expected commands repeat. The
    // later click on the disabled save command records nothing, and the button for playing
    // everything pauses while the preview runs.
    for (const auto& button : tools->GetChildren())
        Click(*button);
    m_areCommandsEnabled = false;
    click("saveProjButton");
    m_areCommandsEnabled = true;
    editor->PlayAll(0);
    click("playAllPresenButton");
    EXPECT_THAT(m_commands,
        ElementsAre("SaveProject", "ExportByFullCapture", "PlaySlide", "PlayAll", "OpenPPTX", "SyncPPTX", "Pause"));

    editor->SetProjectBlankWaitTime(5);
    // The 60 seconds and the blank line's 5 make 1:05. The hidden slide's 30 seconds are left out.
    EXPECT_EQ(tools->GetTotalTimeText(), "総時間: 約1分5秒");
    // The new group keeps the removal apart from the change of the blank time, so the undo returns
    // to 1:05 with the 5 seconds still in place.
    editor->BeginEditGroup();
    editor->RemoveScriptLine(project().Slides[0], 0, {0, 0});
    EXPECT_EQ(tools->GetTotalTimeText(), "総時間: 約5秒");
    undo();
    EXPECT_EQ(tools->GetTotalTimeText(), "総時間: 約1分5秒");

    EXPECT_FALSE(Find<Button>("reloadPptButton")->IsToggled());
    // A different write time makes the deck count as changed, and the event lets the button show
    // it.
    ++project().PptSlideLastWriteTime;
    editor->PptFileStateChanged.Fire();
    EXPECT_TRUE(Find<Button>("reloadPptButton")->IsToggled());
}

TEST_F(StartPanelTest, OffersTheTwoWaysToBegin)
{
    const auto start
        = MakePtr<StartPanel>([&] { m_commands.push_back("import"); }, [&] { m_commands.push_back("open"); });
    ShowInWindow(start, {800, 600});
    click("openProjectButton");
    click("importPptButton");
    EXPECT_THAT(m_commands, ElementsAre("open", "import"));
    // The button is centred: 250 on either side of its 300 make up the window's 800.
    EXPECT_EQ(Find("importPptButton")->GetBounds(), (RectF{250, 352, 300, 56}));
    SaveScreenshot(*start, "start-panel");
}
