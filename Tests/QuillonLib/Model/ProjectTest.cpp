/*
 * Checks a project's settings, its search for the presentation and its reading of the preview log,
 * using real files. The fixture writes a small deck into a temporary folder and points PptFile at
 * it, so path tests move or delete that file and ask the project again. Tests that count
 * notifications call TakeEvents, which also clears the record for the next step.
 */
#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Base/Folders.h"
#include "Tests/QuillonLib/Model/ModelTest.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/MessageList.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>

namespace Quillon {

namespace {

struct ProjectTest : ModelTest {
    ProjectTest() { Project->PptFile = std::make_shared<PathInfo>(Folder.Write("Work/Slides/Deck.pptx", "deck")); }

    Testing::TemporaryFolder Folder;
};

}

TEST_F(ProjectTest, TakesItsDefaultsFromTheApplication)
{
    Settings.SetDefaultBlankWaitTime(2);
    Settings.SetDefaultBgmDelay(3);
    const QlnProject other;
    EXPECT_EQ(other.BlankWaitTime, 2);
    EXPECT_EQ(AddSlide()->BgmDelay, 3);
    EXPECT_THAT(
        other.ProjectGUID, AllOf(Ne(Project->ProjectGUID), MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));

    // Has to come last, since projects and slides can't be made once the environment is gone.
    Environment.reset();
    EXPECT_THAT([] { QlnProject(); },
        ThrowsMessage<std::logic_error>(StrEq("Quillon Application is not initialized. Please call Quillon::Init()")));
}

TEST_F(ProjectTest, AnnouncesChangedSettings)
{
    AddSlide();
    // -1 is already current and the second 0 changes nothing, while -2 ends up as -1. That leaves
    // two announcements for four calls.
    for (const int index : {-1, 0, 0, -2})
        Project->SetCurrentSlideIndex(index);
    EXPECT_THROW(Project->SetCurrentSlideIndex(1), OutOfRangeException);
    EXPECT_EQ(Project->GetCurrentSlideIndex(), -1);
    EXPECT_EQ(TakeEvents(), "CurrentSlideChanged CurrentSlideChanged");

    for (const auto mode : {QlnTokenEditMode::Accent, QlnTokenEditMode::Duration, QlnTokenEditMode::Duration})
        Project->SetTokenEditMode(mode);
    EXPECT_EQ(TakeEvents(), "TokenEditModeChanged TokenEditModeChanged");

    Project->SetFloatParam("BgmVolume", 0.7f);
    Project->SetFloatParam("ProjectName", 1);
    Project->SetFloatParam("BlankWaitTime", 2);
    Project->SetBlankWaitTime(2);
    Project->SetBlankWaitTime(3);
    EXPECT_EQ(TakeEvents(), "ProjectWholeParametarChanged ProjectBlankWaitTime");
    EXPECT_EQ(Project->GetFloatParam("BlankWaitTime"), 3);
}

TEST_F(ProjectTest, LooksOnlyAtShownSlidesAndTopLevelMedia)
{
    AddSlide(R"({"Shapes":[{"IsGroupe":true,"GroupeItems":[{"IsVideo":true}]}]})")->Duration = 1;
    AddSlide(R"({"Hidden":true})")->Duration = 2;
    AddSlide()->Duration = 4;
    Project->Slides[2]->PptSlide.reset();
    // 1 + 4: the hidden slide's 2 is left out, but the slide that has lost its snapshot still
    // counts.
    EXPECT_EQ(Project->GetTotalDuration(), 5);
    EXPECT_FALSE(Project->HasMediaShapes());
    AddSlide(R"({"Shapes":[{"IsAudio":true}]})");
    EXPECT_TRUE(Project->HasMediaShapes());
}

TEST_F(ProjectTest, FindsItsPresentationAfterThingsHaveMoved)
{
    EXPECT_THROW(Project->UpdateRelativePaths({}), InvalidArgumentException);
    Project->UpdateRelativePaths(Folder / "Work/Project");
    EXPECT_EQ(Project->PptFile->Relative, "../Slides/Deck.pptx");

    std::filesystem::rename((Folder / "Work").c_str(), (Folder / "Moved").c_str());
    // A folder now bears the deck's old absolute path, so mere existence there must not pass for
    // the file.
    FileSystem::CreateDirectories(Folder / "Work/Slides/Deck.pptx");
    Project->FilePath = Folder / "Moved/Project/talk.qln";
    Project->UpdateRelativePaths(Folder / "Moved/Project");
    const Path beside = Folder.Write("Moved/Project/Deck.pptx", "deck");
    // The relative path wins over the deck that lies beside the project file.
    EXPECT_EQ(Project->GetPptFilePath(), Folder / "Moved/Slides/Deck.pptx");

    Project->PptFile->Relative = "../../../../../../../../../../Deck.pptx";
    EXPECT_EQ(Project->GetPptFilePath(), beside);

    FileSystem::RemoveFile(beside);
    EXPECT_THROW(Project->ResolvePath(Project->PptFile), FileNotFoundException);
    // When nothing is found, GetPptFilePath still answers with the stored absolute path, whereas
    // ResolvePath throws.
    EXPECT_EQ(Project->GetPptFilePath(), Folder / "Work/Slides/Deck.pptx");
    Project->PptFile.reset();
    EXPECT_THROW(Project->GetPptFilePath(), InvalidArgumentException);
}

TEST_F(ProjectTest, ThePreviewVideoIsOutdatedByANewerPresentation)
{
    Project->EditVideoPptSlideTime = Ostrel::GetFileLastWriteTime(Project->GetPptFilePath());
    EXPECT_TRUE(Project->IsEditoVideoFileLatest());
    --Project->EditVideoPptSlideTime;
    EXPECT_FALSE(Project->IsEditoVideoFileLatest());
    FileSystem::RemoveFile(Project->GetPptFilePath());
    // A missing presentation does not make the video outdated, even though the stored time is
    // still the one that failed above.
    EXPECT_TRUE(Project->IsEditoVideoFileLatest());
}

TEST_F(ProjectTest, HandsThePreviewLogToItsSlides)
{
    using enum QlnVideoLogType;

    MessageList messages;
    const Path log = Project->GetPreviewLogPath();
    EXPECT_EQ(log, GetDocumentsFolder() / "ProjectData" / Project->ProjectGUID / "Deck.pptx.mp4.log");
    // The log does not exist yet. That passes while the project has no slides and throws once it
    // has some.
    Project->LoadPreviewVideoLog(log, messages);
    const auto first = AddSlide();
    const auto second = AddSlide();
    EXPECT_THROW(Project->LoadPreviewVideoLog(log, messages), IOException);

    // The byte order mark is a literal of its own, because the hex escape would otherwise swallow
    // the digit 1. The type is the third field, so "4,a,b,EndEffect" reports b as unknown. "
    // +2.5e1s" reads as 25 and "inf" as 0. NextSlide still belongs to the slide it ends; the last
    // line comes after both slides are done, and its misspelt type is not reported.
    FileSystem::WriteAtomically(log,
        "\xEF\xBB\xBF"
        "1.5,One,EndTransition\r\n\n2,One,Check\n3,,NextEffect,more\ntwo,fields,\n4,a,b,EndEffect\n"
        " +2.5e1s,One,NextSlide\ninf,Two,SE\n31,Two,NextSlide\n32,Three,nextslide\n");
    // Loading twice shows that a load replaces the earlier entries instead of adding to them.
    for (int load = 0; load < 2; ++load) {
        messages.Clear();
        Project->LoadPreviewVideoLog(log, messages);
    }
    // NextEffect at 3 has 25 as its second time, that of the NextSlide after it; the other two
    // entries repeat their own time.
    EXPECT_THAT(first->VideoLogs,
        ElementsAre(Pointee(FieldsAre(EndTransition, 1.5, 1.5, "One")), Pointee(FieldsAre(NextEffect, 3, 25, "")),
            Pointee(FieldsAre(NextSlide, 25, 25, "One"))));
    EXPECT_THAT(second->VideoLogs, ElementsAre(Pointee(FieldsAre(SE, 0, 0, "Two")), _));
    EXPECT_THAT(messages.GetEntries(), ElementsAre(FieldsAre(LogLevel::Error, "Unknown Log Type: b")));
    EXPECT_EQ(first->GetClickCount(), 1);

    // A log far longer than any recording writes is damage, refused before it is read.
    Testing::WriteHugeFile(log.ToString(), "1.5,One,EndTransition\n");
    EXPECT_LT(
        Testing::MeasurePeakMegabytes([&] { EXPECT_THROW(Project->LoadPreviewVideoLog(log, messages), IOException); }),
        32);
}

}
