/*
 * Drives a ProjectEditor through whole operations and checks their outcome in the model, the slide
 * pictures, the sound library, the signals and the saved file. A test opens a project with `open`,
 * or builds one with MakeProject where the stored state must be altered before OpenEditor takes
 * it. Some results arrive through posted or background work, so several tests run the GUI loop
 * before they check. `listen` notes a name in `heard` when a signal comes, and the signal tests
 * compare the order of those names.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

#include <set>

namespace Quillon {
namespace {

using ProjectEditorTest = EditorTest;

TEST_F(ProjectEditorTest, UnsavedChangesFollowTheHistoryAndASavedProjectOpensAgain)
{
    const Path file = env.Folder / "saved.qln";
    open({{{"a"}}, {{"b"}}});
    EXPECT_FALSE(editor->HasUnsavedChanges());
    // Stored with no usable number, so that the reopened slide must get the number of its place,
    // 2.
    slide(1)->PptSlide->SlideNumber = -1;
    editor->InsertScriptText(slide(), {}, "x", {});
    EXPECT_TRUE(editor->HasUnsavedChanges());
    editor->SaveProject(file);
    EXPECT_FALSE(editor->HasUnsavedChanges());

    // Leaves the history as long as it was at the save, but with "y" where "x" was. Comparing the
    // number of commands alone would report the project as saved.
    history().Undo();
    editor->InsertScriptText(slide(), {}, "y", {});
    EXPECT_TRUE(editor->HasUnsavedChanges()) << "as many commands as were saved, but others";

    openFile(file);
    // The file was written before the undo, so it holds "x" and knows nothing of "y".
    EXPECT_EQ(line(0)->Text, "xa");
    EXPECT_EQ(slide(1)->PptSlide->SlideNumber, 2);
    EXPECT_EQ(project().FilePath, file);
    // No command goes with this change, so the flag must be kept apart from the history.
    editor->MarkModified();
    EXPECT_TRUE(editor->HasUnsavedChanges());
    editor->SaveProject(file);
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

// A number that a damaged file gives a slide, or a slide missing from the list or listed twice, would show another
// slide's picture, or none. Each slide shows its own deck slide's, that of its script.
TEST_F(ProjectEditorTest, EachSlideShowsItsOwnPictureWhateverNumberTheFileGivesIt)
{
    const ProjectPtr made = MakeProject({{{"1"}}, {{"2"}}, {{"3"}}});
    // Keeps hold of the three slides, because the loop empties and refills the project's own list
    // for each case.
    const QlnSlideList slides = made->Slides;
    const Path images = made->GetSlideImageDir();
    for (int number = 1; const char* colour : {"red", "lime", "blue"}) {
        RunFFmpeg(String::Format("-f lavfi -i color=c={}:s=32x24 -frames:v 1", colour),
            (images / String::Format("Slide{}.png", number++)).ToString());
    }
    // `listed` holds indices into `slides`, and thirdNumber is what the third slide claims to be.
    // With {0, 1, 2} and 2 the stored numbers are 1, 2, 2, and the slides must come out as 1, 2,
    // 3. With {0, 2} and 3 the second slide shown must keep number 3 and not take 2 from its
    // place.
    const struct {
        std::vector<int> listed;
        std::int64_t thirdNumber;
    } cases[]{
        {{0, 1, 2}, 2},
        {{0, 1, 2}, 1000000},
        {{1, 2}, 3},
        {{0, 2}, 3},
        {{0, 0, 1, 2}, 3},
        {{1, 1}, 3},
    };
    for (const auto& [listed, thirdNumber] : cases) {
        SCOPED_TRACE(testing::PrintToString(listed) + " " + std::to_string(thirdNumber));
        made->Slides.clear();
        for (const int index : listed)
            made->Slides.Add(slides[index]);
        // The front slide is picked anew each time, since the one that was current may be missing
        // from this list.
        made->CurrentSlide = made->Slides.front();
        slides[2]->PptSlide->SlideNumber = thirdNumber;
        editor = OpenEditor(made, env.Folder / "made.qln");
        const int count = project().Slides.Count();
        // The set drops repeats: {0, 0, 1, 2} must open as three slides.
        EXPECT_EQ(count, std::ssize(std::set(listed.begin(), listed.end())));
        ASSERT_TRUE(gui.RunUntil([&] {
            return std::ranges::all_of(
                project().Slides, [](const SlidePtr& each) { return each->Thumbnail != nullptr; });
        }));
        for (int index = 0; index < count; ++index) {
            // The script text was written as the slide's number in the deck, so it tells which
            // picture belongs to the slide, whatever the file claimed.
            const std::int64_t own = std::stoi(slide(index)->Scripts[0]->Text);
            EXPECT_EQ(slide(index)->PptSlide->SlideNumber, own);
            Bitmap32 picture;
            LoadSlideImage(images, own, picture);
            EXPECT_EQ(MeasureDifference(*slide(index)->Thumbnail, picture), 0) << index;
        }
    }
    // Slides 1 and 2 both say 2, and slide 3 says 1: which deck slide the first is cannot be told.
    made->Slides = slides;
    slides[0]->PptSlide->SlideNumber = 2;
    slides[2]->PptSlide->SlideNumber = 1;
    EXPECT_THROW(OpenEditor(made, env.Folder / "made.qln"), InvalidFormatException);
}

TEST_F(ProjectEditorTest, SavingElsewhereKeepsAPresentationThatHasMovedWithItsProject)
{
    // No deck is written into `other`, so a search beside the copy would find nothing there. The
    // path must go on naming the deck in the first folder.
    const Path deck = env.Folder.Write("Made.pptx", "beside the project, no longer where it was imported from");
    FileSystem::CreateDirectories(env.Folder / "other");
    open({{{"a"}}});
    editor->SaveProject(env.Folder / "other/copy.qln");
    EXPECT_EQ(project().GetPptFilePath(), deck);
}

TEST_F(ProjectEditorTest, AnEditorWithoutAProjectRefusesOrDoesNothing)
{
    editor = std::make_shared<ProjectEditor>(nullptr);
    // A document of copied blocks holds no project to open.
    EXPECT_THROW(editor->OpenProject(SerializeScripts({}), "a.qln"), InvalidOperationException);
    EXPECT_FAILURE(editor->SaveProject("a.qln"), InvalidOperationException, "project is empty");
    EXPECT_FAILURE(editor->CreateAutoCaptureScript(progress), InvalidOperationException, "project is null");
    EXPECT_FAILURE(
        editor->CapturePresentationWithoutVoice({}, {}, progress), InvalidOperationException, "project is null");
    // From here to SelectAll the calls have no result to compare: it is enough that they return
    // without a project.
    editor->SetProjectBgmVolume(1);
    editor->OpenPptVideoAndLogFile();
    editor->CheckSlideLastWriteTime();
    editor->PlayAll(0);
    editor->SetSlidePreviewTime(1);
    editor->SelectAll();
    EXPECT_FALSE(
        editor->FindNext() || editor->ReplaceNext("a") || editor->IsPreviewPlaying() || editor->CurrentSlide());
}

TEST_F(ProjectEditorTest, ChangesOfTheModelAreAnnouncedInOrderOnTheGuiThreadOnly)
{
    // Two kinds of delivery are checked: an insertion is heard at once, with "command" after the
    // changes that it caused, while a change of the current slide waits for the posted calls.
    open({{{"a", "b"}}, {{"c"}}});
    listen(editor->DoneScriptTextInsert, "insert");
    listen(editor->ScriptCaretMoved, "caret");
    listen(editor->CurrentScriptChanged, "script");
    listen(editor->ActiveScriptsChanged, "active");
    listen(editor->CommandExecuted, "command");
    listen(editor->CurrentSlideChanged, "slide");

    editor->InsertScriptText(slide(), {0, 1}, "x", {1, 1});
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("insert", "caret", "script", "active", "command"));

    editor->SetCurrentSlide(slide(1));
    // Setting a caret on a worker thread must not call a listener there. Nothing is heard before
    // the GUI thread runs its posted calls, and even then no "caret" is among the names.
    RunOnWorker([&] { slide()->SetCaret({}); });
    EXPECT_THAT(heard, IsEmpty());
    gui.RunPostedCalls();
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("slide", "script", "active"));

    // The slide outlives its editor through this pointer, and the change of slide is still waiting
    // when the editor goes. Neither that nor the later insertion may reach a listener.
    const SlidePtr survivor = slide();
    editor->SetCurrentSlide(survivor);
    editor.reset();
    survivor->InsertText({}, "y");
    gui.RunPostedCalls();
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ProjectEditorTest, ShownSlidesLieEndToEnd)
{
    // The hidden slide between the two takes no time, so the last one starts where the first one
    // ends.
    open({{{"[10秒]", ""}}, {.Lines = {"[5秒]"}, .IsHidden = true}, {{"[7秒]"}}});
    EXPECT_NEAR(slide(2)->StartTime, 10.5, 0.5);
    EXPECT_DOUBLE_EQ(slide(2)->StartTime, slide(0)->Duration);

    const double before = slide(2)->StartTime;
    // The blank line of the first slide now waits longer, which moves the last slide's start by 2
    // seconds.
    editor->SetProjectBlankWaitTime(2.5f);
    EXPECT_NEAR(slide(2)->StartTime, before + 2, 1e-6);

    listen(editor->ProjectDurationChanged, "total");
    // Nothing has changed since the last update, so the total is not announced. The preference set
    // below takes effect at the next call, and is then announced once.
    editor->UpdateSlideTimes();
    EXPECT_THAT(heard, IsEmpty());
    env.GetPreferences().SetEstimatedCaptureClickTime(1);
    editor->UpdateSlideTimes();
    EXPECT_THAT(heard, ElementsAre("total"));
}

TEST_F(ProjectEditorTest, TheCurrentSlideIsSelectedWholeAndItsWarningsArePublishedOnce)
{
    open({{{"[クリック]", "あいう"}, 1}});
    editor->SelectAll();
    EXPECT_EQ(slide()->SelectEnd, Vector2I(3, 1));

    listen(editor->CurrentSlideBlocksChanged, "warnings");
    editor->RefreshCurrentSlideBlocks();
    // Takes away the click marker, which leaves the script with fewer clicks than the slide needs.
    // The three refreshes together announce this one change once.
    editor->RemoveScriptLine(slide(), 0, {});
    editor->RefreshCurrentSlideBlocks();
    editor->RefreshCurrentSlideBlocks();
    EXPECT_THAT(heard, ElementsAre("warnings"));
    EXPECT_EQ(editor->CurrentSlideBlocks().at(0).WarningKind, SlideWarning::Kind::TooFewClicks);
}

TEST_F(ProjectEditorTest, EffectsAreBoundToTheLibraryAndHoldUpTheSlide)
{
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 1.5));
    const auto gone = env.AddEffect("gone.wav", MakeTone(1000, 1));
    FileSystem::RemoveFile(gone->GetExpandedPath());
    const ProjectPtr stored = MakeProject({{{"[1秒]", "[1秒]"}}});
    stored->Slides[0]->Scripts[0]->SE->AudioItem = "bell.wav";
    editor = OpenEditor(stored, env.Folder / "a.qln");
    // Measured before the library has arrived, so the stored effect adds nothing to it yet.
    const double plain = slide()->Duration;
    settle();
    EXPECT_NEAR(slide()->Duration, plain + 1.5, 0.01) << "bound by its name, once the library has arrived";

    editor->SetScriptSe(line(1), gone);
    EXPECT_EQ(line(1)->SE->GetState(), QlnSeState::NotFound);
    editor->SetSlideSe(slide(), bell);
    // The slide and its first line both use `bell`, which is listed once. The recent items below
    // have the sound chosen last in front.
    EXPECT_THAT(editor->GetUsedSeItems(), ElementsAre(bell, gone));
    EXPECT_THAT(env.GetPreferences().RecentSeItems, ElementsAre(bell->GetPath(), gone->GetPath()));

    editor->SetSlideSe(slide(), nullptr);
    editor->SetScriptSe(line(0), nullptr);
    // `gone` stays on the second line and adds no time, as its file cannot be found. The 1.5
    // seconds come from `bell` alone.
    editor->BeginEditGroup();
    editor->SetScriptSe(line(0), bell);
    EXPECT_NEAR(slide()->Duration, plain + 1.5, 0.01) << "the same length as before must count again";
}

TEST_F(ProjectEditorTest, OverlappingScansListEachItemAndFavouriteOnce)
{
    const auto first = env.AddEffect("a.wav", MakeTone(1000, 0.1));
    const auto second = env.AddEffect("b.wav", MakeTone(1000, 0.1));
    env.FavoriteKeys = {second->GetPath(), "unknown"};
    editor = env.Open({});
    listen(editor->FavoriteItemsChanged, "favourites");
    // Asks for another scan on top of the one that opening brings. The favourites must still be
    // announced once, and each sound listed once.
    editor->StartLoadSoundFiles();
    gui.RunPostedCalls();
    EXPECT_THAT(heard, ElementsAre("favourites"));
    EXPECT_THAT(editor->GetSeItems(), ElementsAre(first, second));

    editor->RemoveFavoriteItem(first);
    EXPECT_EQ(env.FavoriteKeys.size(), 2u) << "nothing to write";
    editor->AddFavoriteItem(first);
    editor->AddFavoriteItem(first);
    // "unknown" keeps its place though no sound has that key, and `first`, added twice, is stored
    // once behind it.
    editor->RemoveFavoriteItem(second);
    EXPECT_THAT(env.FavoriteKeys, ElementsAre("unknown", first->GetPath())) << "a missing sound stays a favourite";
}

TEST_F(ProjectEditorTest, TheDefaultLayoutCarriesTheNumberOfItsEditor)
{
    // The next editor takes the following number, so no other may be created between this line and
    // `open`. Each `#` in the expected layout becomes that number.
    const int earlier = ProjectEditor(nullptr).GetInstanceNumber();
    open({});
    const String expected = R"({"type": "splitter", "horizontal": false, "levels": [0.0, 0.22, 0.78], "children": [
        {"type": "attach", "top_bottom": true, "main": {"panel_id": "SlideListPanel", "data": #},
            "near": [{"panel_id": "PresentationToolPanel", "data": #}], "far": []},
        {"type": "splitter", "horizontal": true, "levels": [0.0, 0.25], "children": [
            {"panel_id": "SlideViewPanel", "data": #}, {"panel_id": "ScriptPanel", "data": #}]},
        {"type": "tab", "active": 0, "panels": [
            {"panel_id": "RightColumnPanel_SE", "data": #}, {"panel_id": "RightColumnPanel_Slide", "data": #}]}]})";
    EXPECT_EQ(editor->CreateDefaultDockLayout(),
        Property::Value::ParseJson(expected.Replace("#", std::to_string(earlier + 1))));
}

}
}
