#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Editor/WorkingCopy.h"
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"

#include <atomic>
#include <filesystem>
#include <thread>
#include <tuple>

namespace Quillon {
namespace {

using testing::Contains;

class PresentationTest : public EditorTest {
protected:
    void import(const Path& file)
    {
        RunTask(gui, [&] {
            editor = std::make_shared<ProjectEditor>(env.Controller);
            editor->ImportPPTFile(file, progress);
        });
    }

    void synchronize()
    {
        RunTask(gui, [&] { editor->ReloadPptSlide(progress); });
        history().Clear();
        editor->RefreshSlidesAfterSync();
    }

    const std::string deck = env.Folder / "deck.pptx";
};

TEST_F(PresentationTest, AnImportGivesAnUnsavedProjectWithPictures)
{
    import(WriteDeck(deck, {{.title = "一", .body = {"甲", "乙"}, .buildsBody = true}, {.title = "二" }}));
    EXPECT_EQ(progress.GetProgress(), ProgressInfo::Complete);
    EXPECT_EQ(*progress.GetMessage(), "スライドを追加しています 2/2");
    EXPECT_EQ(project().ProjectInfo->AppName, "Sprevik");
    EXPECT_EQ(editor->CurrentSlide(), slide(0));
    EXPECT_TRUE(editor->HasUnsavedChanges());
    EXPECT_EQ(editor->GetSlideImageFailure(), "");

    editor->CreateInitialScripts();
    EXPECT_THAT(GetLines(*slide()), ElementsAre(testing::_, "一", "[クリック]", "甲", "[クリック]", "乙", testing::_));

    listen(editor->PreviewFrameUpdated, "picture");
    editor->OpenPptVideoAndLogFile();
    ASSERT_TRUE(gui.RunUntil([&] { return slide(1)->Thumbnail && !heard.empty(); }));
    EXPECT_EQ(slide(1)->Thumbnail->GetSize(), SizeI(853, 480));
    EXPECT_EQ(editor->GetLastSlideImageSize(), SizeI(853, 480));
    EXPECT_FALSE(editor->GetPreviewVideoSize());

    editor->SetSlidePreviewTime(0.5);
    editor->SetCurrentSlide(slide(1));
    editor->SetSlidePreviewTime(0);
    editor->SetSlidePreviewTime(0.1);
    ASSERT_TRUE(gui.RunUntil([&] { return editor->LastPreviewImage()->GetName().ends_with("Slide2.png"); }));
    EXPECT_EQ(heard.size(), 2u) << "one picture for each slide";

    Bitmap32 image;
    const Path images = *FindSlideImageDir(project());
    FileSystem::CopyFile(images / "Slide2.png", images / "スライド1.png");
    editor->LoadSlideImage(1, image);
    EXPECT_TRUE(image.GetName().ends_with("スライド1.png"));
    EXPECT_THROW(editor->LoadSlideImage(3, image), InvalidOperationException);
}

// Without a preview video every frame of a preview asks for the slide's image. One that is missing is looked for again
// when the slide is shown anew, not on every frame: each look writes the failure to the log.
TEST_F(PresentationTest, AMissingSlideImageIsLookedForOncePerVisitNotOnEveryFrame)
{
    import(WriteDeck(deck, {{.title = "一"}, {.title = "二" }}));
    editor->OpenPptVideoAndLogFile();
    // The thumbnails are made from the same files, and must not look for the missing one.
    ASSERT_TRUE(gui.RunUntil([&] { return editor->LastPreviewImage() && slide(1)->Thumbnail; }));
    ASSERT_TRUE(FileSystem::RemoveFile(*FindSlideImageDir(project()) / "Slide2.png"));

    const LogCapture log;
    const auto countLooks = [&] {
        return std::ranges::count_if(log.GetLines(), [](const std::string& line) {
            return line.find("/Slide2.png:") != std::string::npos
                && line.find("SlidePictures.cpp") != std::string::npos;
        });
    };
    editor->SetCurrentSlide(slide(1));
    editor->SetSlidePreviewTime(0);
    ASSERT_TRUE(gui.RunUntil([&] { return countLooks() == 1; }));
    for (int frame = 1; frame <= 30; ++frame) {
        editor->SetSlidePreviewTime(frame * 0.04);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        gui.RunPostedCalls();
    }
    EXPECT_EQ(countLooks(), 1);

    editor->SetCurrentSlide(slide(0));
    editor->SetSlidePreviewTime(0);
    editor->SetCurrentSlide(slide(1));
    editor->SetSlidePreviewTime(0);
    EXPECT_TRUE(gui.RunUntil([&] { return countLooks() == 2; }));
}

TEST_F(PresentationTest, AnImportReportsWhatStopsIt)
{
    EXPECT_FAILURE(import(deck), FileNotFoundException, deck);
    EXPECT_THROW(import(env.Folder.Write("text.pptx", "no presentation")), InvalidFormatException);
    EXPECT_FAILURE(import(WriteDeck(deck, {})), EmptySlideException, QM_SyncPPT_ERR_EmptySlide);
    EXPECT_EQ(editor->GetMessages().GetEntries().at(0).text, QM_SyncPPT_ERR_EmptySlide);
    progress.Cancel();
    EXPECT_FAILURE(import(WriteDeck(deck, {{.title = "一"}})), CanceledException, "ImportPPTFile");
}

TEST_F(PresentationTest, AnImportGoesOnWhenItsImagesCannotBeWritten)
{
    const Path data = GetProjectDataFolder();
    std::filesystem::remove_all(data.c_str());
    FileSystem::WriteAtomically(data, "a file in the folder's place");
    const ScopeGuard restore([&] { FileSystem::RemoveFile(data); });
    import(WriteDeck(deck, {{.title = "一" }}));
    EXPECT_EQ(project().Slides.Count(), 1);
    EXPECT_THAT(editor->GetSlideImageFailure(), Not(testing::IsEmpty()));
}

// The blocks of such a slide would make a project file that no longer opens.
TEST_F(PresentationTest, AnImportRefusesADeckWithASlideOfMoreScriptThanASlideMayHold)
{
    const std::string notes(MaxSlideScriptBytes + 1, 'n');
    import(WriteDeck(deck, {{.title = "一"}, {.title = "二", .notes = { notes } }}));
    project().ImportSetting->ReadNote = true;
    const std::string refusal = DeckScriptTooLongException("deck.pptx", 2).what();
    EXPECT_THAT(refusal, testing::StartsWith("「deck.pptx」の2枚目のスライド"));
    EXPECT_FAILURE(editor->CreateInitialScripts(), DeckScriptTooLongException, refusal);
    EXPECT_THAT(slide(0)->Scripts, IsEmpty());
    EXPECT_THAT(slide(1)->Scripts, IsEmpty());

    project().ImportSetting->ReadNote = false; // The notes are not read, so they fit.
    editor->CreateInitialScripts();
    EXPECT_THAT(GetLines(*slide(1)), Contains("二"));
}

TEST_F(PresentationTest, AnImportRefusesADeckOfMoreScriptThanAProjectMayHold)
{
    // Each slide's notes fit a slide, but not all of them a project.
    open(std::vector<MadeSlide>(2 * MaxProjectScriptBytes / MaxSlideScriptBytes + 1, {{"a"}}));
    project().ImportSetting->ReadNote = true;
    for (const SlidePtr& each : project().Slides)
        each->PptSlide->NoteText = String(MaxSlideScriptBytes / 2, 'n');
    const std::string refusal = DeckScriptTooLongException("Made.pptx").what();
    EXPECT_THAT(refusal, testing::StartsWith("「Made.pptx」は"));
    EXPECT_FAILURE(editor->CreateInitialScripts(), DeckScriptTooLongException, refusal);
    EXPECT_THAT(GetLines(*slide(0)), ElementsAre("a"));
    EXPECT_THAT(GetLines(*project().Slides.back()), ElementsAre("a"));

    slide(0)->PptSlide->NoteText = slide(1)->PptSlide->NoteText = "";
    editor->CreateInitialScripts();
    EXPECT_THAT(GetLines(*project().Slides.back()), Contains(std::string(MaxSlideScriptBytes / 2, 'n')));
}

// What a synchronisation keeps of the project counts, and what it drops does not.
TEST_F(PresentationTest, ASyncRefusesNewSlidesThatWouldOverfillTheProject)
{
    open(MakeSlidesOfScript(MaxProjectScriptBytes - 1));
    project().ImportSetting->ReadNote = true;
    const auto added = std::make_shared<PptObjects::PptSlide>();
    added->Name = "Slide999";
    added->NoteText = "新しいノート";
    const auto read = std::make_shared<PptObjects::PptPresensation>();
    for (const SlidePtr& each : project().Slides)
        read->Slides.Add(each->PptSlide);
    read->Slides.Add(added);
    EXPECT_FAILURE(RequireScriptsThatFit(editor->GetProject(), read, deck), DeckScriptTooLongException,
        DeckScriptTooLongException("deck.pptx").what());

    read->Slides.RemoveAt(0);
    RequireScriptsThatFit(editor->GetProject(), read, deck);
}

TEST_F(PresentationTest, ASyncRefusesADeckWithASlideOfMoreScriptThanASlideMayHoldAndChangesNothing)
{
    open({{{"a"}}});
    project().ImportSetting->ReadNote = true;
    // In the notes, which LibreOffice leaves out of the slide's picture: so much text takes it minutes to draw on a
    // busy machine.
    editor->UpdatePPTFile(
        WriteDeck(deck, {{.title = "一"}, {.title = "二", .notes = {std::string(MaxSlideScriptBytes, 'b')}}}));
    editor->SaveProject(env.Folder / "deck.qln");
    const Path image = project().GetSlideImageDir() / "Slide1.png";
    FileSystem::WriteAtomically(image, "the old image");

    EXPECT_FAILURE(synchronize(), DeckScriptTooLongException, DeckScriptTooLongException("deck.pptx", 2).what());
    gui.RunPostedCalls();
    editor->RefreshSlidesAfterSync();
    EXPECT_EQ(project().Slides.Count(), 1);
    EXPECT_THAT(GetLines(*slide(0)), ElementsAre("a"));
    EXPECT_TRUE(FileSystem::ReadAllBytes(image) == "the old image");
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST(PictureSize, FollowsTheSlideWithinWhatCanBeDrawn)
{
    EXPECT_EQ(GetPictureSize(720, 540), SizeI(640, 480));
    EXPECT_EQ(GetPictureSize(0, 0), SizeI(853, 480));
    EXPECT_EQ(GetPictureSize(1e30f, 1), SizeI(56 * 480, 480));
    EXPECT_GT(GetPictureSize(1, 1e30f).width, 0);
}

TEST_F(PresentationTest, ASyncKeepsTheNarrationOfMovedAndChangedSlides)
{
    std::filesystem::remove_all(GetWorkingFolder().c_str()); // Earlier tests leave their working files.
    env.StartSpeech();
    editor = env.Import(WriteDeck(deck,
        {{.id = 301, .title = "消える"}, {.id = 302, .title = "文字"}, {.id = 303, .title = "動き", .body = {"甲"}},
            {.id = 304, .title = "同じ"}}));
    const QlnSlideList old = project().Slides;
    for (const SlidePtr& each : old)
        editor->InsertScriptText(each, {0, 1}, "私の", {});
    settle();
    editor->SaveProject(env.Folder / "deck.qln");
    listen(editor->PptFileStateChanged, "file");
    listen(editor->PptSlidesReloaded, "slides");
    editor->CheckSlideLastWriteTime();
    EXPECT_THAT(heard, IsEmpty());

    WriteDeck(deck,
        {{.id = 304, .title = "同じ"}, {.id = 305, .title = "新しい"}, {.id = 302, .title = "別の文字"},
            {.id = 303, .title = "動き", .body = {"甲"}, .buildsBody = true}});
    editor->CheckSlideLastWriteTime();
    editor->CheckSlideLastWriteTime();
    synchronize();
    settle();

    using enum SlideChangeState;
    EXPECT_THAT(heard, ElementsAre("file", "file", "slides"));
    EXPECT_THAT(project().Slides, ElementsAre(old[3], testing::_, old[1], old[2]));
    const std::pair<std::string, SlideChangeState> expected[]
        = {{"私の同じ", Unchanged}, {"新しい", Added}, {"私の文字", TextChanged}, {"私の動き", ClickCountChanged}};
    for (int i = 0; const auto& [text, state] : expected) {
        EXPECT_THAT(GetLines(*slide(i)), Contains(text));
        EXPECT_EQ(slide(i)->ChangeState, state) << text;
        EXPECT_EQ(slide(i)->PptSlide->SlideNumber, i + 1);
        ++i;
    }
    EXPECT_EQ(old[0]->ChangeState, Removed);
    EXPECT_EQ(editor->CurrentSlide(), slide(0));
    EXPECT_GT(line(1, 1)->VoiceDuration, 0);
    EXPECT_DOUBLE_EQ(slide(1)->StartTime, slide(0)->Duration);
    EXPECT_EQ(project().PptSlideLastWriteTime, editor->GetPptFileLastWriteTime());
    EXPECT_EQ(project().PptSlideFileDigest, DigestPresentationFile(deck));
    EXPECT_TRUE(editor->HasUnsavedChanges());
    EXPECT_THAT(FileSystem::GetFiles(GetWorkingFolder(), /*recursive=*/true), IsEmpty());
}

// A copy of the project and its file, by `cp` or by `tar`, gives the file a time of its own, later or in whole seconds.
TEST_F(PresentationTest, AFileWithAnotherTimeButWhatTheProjectWasReadFromIsNoChange)
{
    namespace fs = std::filesystem;
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    project().EditVideoPptSlideTime = project().PptSlideLastWriteTime;
    const Path file = env.Folder / "deck.qln";
    editor->SaveProject(file);
    const std::int64_t readTime = project().PptSlideLastWriteTime;
    const String bytes = FileSystem::ReadAllBytes(deck);
    const auto originalTime = fs::last_write_time(deck);
    ASSERT_NE(originalTime, std::chrono::floor<std::chrono::seconds>(originalTime));
    // As a project of an earlier version, which holds no digest.
    project().PptSlideFileDigest.clear();
    editor->SaveProject(env.Folder / "earlier.qln");

    const auto later = [&] { fs::last_write_time(deck, originalTime + std::chrono::minutes(1)); };
    const auto otherBytes = [&](const DeckParts& parts) {
        WriteParts(deck, parts);
        later();
    };
    const DeckParts sameSlides = ReadParts(deck);
    DeckParts moreParts = sameSlides;
    moreParts["docProps/custom.xml"] = "<Properties/>";
    struct Case {
        const char* name;
        const char* project;
        std::function<void()> change;
        bool removesImages;
        bool isNoChange;
    };
    const Case cases[] = {
        {"copied", "deck.qln", later, false, true},
        {"in whole seconds", "deck.qln",
            [&] { fs::last_write_time(deck, std::chrono::floor<std::chrono::seconds>(originalTime)); }, false, true},
        {"another slide", "deck.qln",
            [&] {
                otherBytes(MakeDeckParts({{.title = "一"}, {.title = "三"}}));
            },
            false, false},
        {"the same slides in other bytes", "deck.qln", [&] { otherBytes(moreParts); }, false, false},
        {"earlier, drawn anew", "earlier.qln", [&] { otherBytes(moreParts); }, true, true},
        {"earlier, another slide, drawn anew", "earlier.qln",
            [&] {
                otherBytes(MakeDeckParts({{.title = "一"}, {.title = "三"}}));
            },
            true, false},
        {"earlier, with its pictures", "earlier.qln", later, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        FileSystem::WriteAtomically(deck, bytes);
        each.change();
        if (each.removesImages)
            fs::remove_all(project().GetSlideImageDir().c_str());
        openFile(env.Folder / each.project);
        if (each.removesImages) {
            // At opening the window would stand still while they were read.
            EXPECT_EQ(project().PptSlideLastWriteTime, readTime) << "the slides are read only where they are drawn";
            RunTask(gui, [&] { editor->RestoreSlideImages(progress); });
        }
        const std::int64_t fileTime = Ostrel::GetFileLastWriteTime(deck);
        EXPECT_EQ(project().PptSlideLastWriteTime, each.isNoChange ? fileTime : readTime);
        EXPECT_EQ(project().EditVideoPptSlideTime, each.isNoChange && !each.removesImages ? fileTime : readTime)
            << "the video is of the same file only when the bytes are";
        EXPECT_EQ(editor->GetPptFileLastWriteTime(), project().PptSlideLastWriteTime);
        EXPECT_FALSE(editor->HasUnsavedChanges());
        if (each.isNoChange) {
            EXPECT_EQ(project().PptSlideFileDigest, DigestPresentationFile(deck));
        }
    }
}

// A device would be read without end and a pipe waited on, at opening on the window's thread, or copied until the
// disk is full.
TEST_F(PresentationTest, ADeckPathThatNamesADeviceOrAPipeIsNeitherReadNorCopied)
{
    editor = env.Import(WriteDeck(deck, {{.title = "一"}}));
    const Path device = env.Folder / "device.pptx";
    std::filesystem::create_symlink("/dev/zero", device.c_str());
    const Path pipe = env.Folder / "pipe.pptx";
    Process::Run({.arguments = {"mkfifo", pipe.ToString()}});
    for (const Path& other : {device, pipe}) {
        SCOPED_TRACE(other.ToString());
        const Path file = env.Folder / (other.GetFileNameWithoutExtension() + ".qln");
        project().PptFile = std::make_shared<PathInfo>(other.ToString());
        // As a deck of another time, which the opening would digest to see whether its bytes changed.
        project().PptSlideLastWriteTime = 1;
        editor->SaveProject(file);
        openFile(file);
        EXPECT_EQ(project().GetPptFilePath(), other);
        EXPECT_EQ(project().PptSlideLastWriteTime, 1);
        editor->CheckSlideLastWriteTime();
        EXPECT_EQ(editor->GetPptFileLastWriteTime(), 1) << "the timer looks at presentation files only";

        EXPECT_THROW(DigestPresentationFile(other), IOException);
        EXPECT_THROW(WorkingCopy{other}, IOException);
        EXPECT_THROW(RunTask(gui, [&] { editor->ReloadPptSlide(progress); }), IOException);
        EXPECT_THROW(RunTask(gui, [&] { editor->RestoreSlideImages(progress); }), IOException);
        EXPECT_THROW(editor->UpdatePPTFile(other == device ? pipe : device), IOException);
        EXPECT_EQ(project().GetPptFilePath(), other);
    }
}

// A copy of the project keeps its identifier, and with it its data folder.
TEST_F(PresentationTest, ACopyOfTheProjectSyncedToAnotherDeckLeavesTheOriginalItsOwnPictures)
{
    const auto pictureOf = [&](std::int64_t number) {
        Bitmap32 picture;
        editor->LoadSlideImage(number, picture);
        return picture;
    };
    const Path original = env.Folder / "deck.qln";
    const Path copy = env.Folder / "copy.qln";
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    editor->SaveProject(original);
    const Bitmap32 own = pictureOf(2);
    FileSystem::CopyFile(original, copy);

    openFile(copy);
    editor->UpdatePPTFile(WriteDeck(env.Folder / "edited.pptx", {{.title = "一"}, {.title = "三 違う絵"}}));
    synchronize();
    editor->SaveProject(copy);
    const Bitmap32 edited = pictureOf(2);
    ASSERT_GT(MeasureDifference(edited, own), 0);

    for (const auto& [file, expected] : {std::pair(original, &own), std::pair(copy, &edited)}) {
        SCOPED_TRACE(file.GetFileName());
        openFile(file);
        EXPECT_FALSE(editor->IsMissingSlideImages()) << "each deck keeps its own";
        EXPECT_EQ(MeasureDifference(pictureOf(2), *expected), 0);
    }
}

// A data folder of an earlier version holds the images in `Slides` itself, with or without the record of their deck.
TEST_F(PresentationTest, SlideImagesOfTheEarlierLayoutAreStillShownWhenTheyAreOfTheDeck)
{
    const Path file = env.Folder / "deck.qln";
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    editor->SaveProject(file);
    Bitmap32 own;
    editor->LoadSlideImage(2, own);
    const Path folder = *FindSlideImageDir(project());
    const Path base = project().GetSlideImageDir();
    ASSERT_NE(folder, base);
    const String record = FileSystem::ReadAllBytes(folder / "deck.json");
    for (const Path& image : FileSystem::GetFiles(folder))
        FileSystem::CopyFile(image, base / image.GetFileName());
    ASSERT_TRUE(FileSystem::RemoveAll(folder));

    const String ofAnotherDeck
        = record.Replace(project().PptSlideFileDigest, String(64, 'b'))
              .Replace(project().GetPptFilePath().ToString(), Path(env.Folder / "other.pptx").ToString());
    ASSERT_NE(ofAnotherDeck, record);
    for (const auto& [kept, isOwn] : {std::pair(std::optional(record), true), std::pair(std::optional<String>(), true),
             std::pair(std::optional(ofAnotherDeck), false)}) {
        SCOPED_TRACE(kept ? kept->c_str() : "no record");
        if (kept)
            FileSystem::WriteAtomically(base / "deck.json", *kept);
        else
            FileSystem::RemoveFile(base / "deck.json");
        openFile(file);
        EXPECT_EQ(editor->IsMissingSlideImages(), !isOwn);
        if (!isOwn)
            continue;
        EXPECT_EQ(FindSlideImageDir(project()), std::optional(base));
        Bitmap32 shown;
        editor->LoadSlideImage(2, shown);
        EXPECT_EQ(MeasureDifference(shown, own), 0);
    }
}

// A slide number past the deck's last slide names no picture. The deck's pictures tell it from that of a slide
// missing from the list, at the opening or once they are drawn anew: the slide takes its place, shows its own picture,
// and is saved so.
TEST_F(PresentationTest, ASlideNumberPastTheDeckTakesItsPlaceOnceThePicturesAreThere)
{
    namespace fs = std::filesystem;
    using Zorlin::Property::Value;
    const Path file = env.Folder / "deck.qln";
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    editor->SaveProject(file);
    Bitmap32 own;
    editor->LoadSlideImage(2, own);
    // The boxes of the slides' numbers, in the file.
    const auto slideNumbers = [](Value& document) {
        List<Value*> numbers;
        for (auto& [number, entry] : document["objects"].AsObject()) {
            if (document["types"][entry["t"].ToInt64()] == "PptSlide")
                numbers.Add(&document["objects"][String::Format("{}", entry["m"]["SlideNumber"].ToInt64())]["v"]);
        }
        return numbers;
    };
    Value document = ReadProjectFile(file);
    for (Value* number : slideNumbers(document)) {
        if (*number == 2)
            *number = 999;
    }
    FileSystem::WriteAtomically(file, document.ToJsonString());

    for (const bool removesPictures : {false, true}) {
        SCOPED_TRACE(removesPictures ? "pictures drawn anew" : "pictures there");
        if (removesPictures)
            fs::remove_all(GetSlideImageDirOfDeck(project(), project().PptSlideFileDigest).GetPath().c_str());
        openFile(file);
        if (removesPictures) {
            ASSERT_TRUE(editor->IsMissingSlideImages());
            RunTask(gui, [&] { editor->RestoreSlideImages(progress); });
        }
        EXPECT_EQ(slide(1)->PptSlide->SlideNumber, 2);
        EXPECT_FALSE(editor->IsMissingSlideImages());
        editor->SetCurrentSlide(slide(1));
        editor->SetSlidePreviewTime(0);
        EXPECT_TRUE(gui.RunUntil([&] {
            const auto picture = editor->LastPreviewImage();
            return picture && MeasureDifference(*picture, own) == 0;
        }));
        editor->MarkModified();
        editor->SaveProject(env.Folder / "saved.qln");
        Value saved = ReadProjectFile(env.Folder / "saved.qln");
        List<std::int64_t> savedNumbers;
        for (const Value* number : slideNumbers(saved))
            savedNumbers.Add(number->ToInt64());
        EXPECT_THAT(savedNumbers, testing::UnorderedElementsAre(1, 2));
    }
}

// Both open at once: the copy draws its deck's pictures, at its opening and when it is synced to an edited deck,
// while the original goes on showing its own, in the slide view and in the slide list.
TEST_F(PresentationTest, TwoCopiesOpenAtOnceEachShowTheirOwnDecksPictures)
{
    const Path original = env.Folder / "deck.qln";
    const Path copy = env.Folder / "copy.qln";
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    editor->SaveProject(original);
    Bitmap32 own;
    editor->LoadSlideImage(2, own);
    editor->UpdatePPTFile(WriteDeck(env.Folder / "other.pptx", {{.title = "一"}, {.title = "二 別の絵"}}));
    editor->SaveProject(copy);

    openFile(original);
    const EditorPtr first = editor;
    openFile(copy);
    const EditorPtr second = editor;
    // As the window does at the opening of a project whose pictures are not there.
    ASSERT_TRUE(second->IsMissingSlideImages());
    RunTask(gui, [&] { second->RestoreSlideImages(progress); });
    second->UpdatePPTFile(WriteDeck(env.Folder / "edited.pptx", {{.title = "一"}, {.title = "三 違う絵"}}));
    synchronize();
    Bitmap32 edited;
    second->LoadSlideImage(2, edited);
    ASSERT_GT(MeasureDifference(edited, own), 0);

    const auto showsSlide2 = [&](ProjectEditor& open, const Bitmap32& expected) {
        const SlidePtr slide2 = open.GetProject()->Slides[1];
        open.SetCurrentSlide(slide2);
        open.SetSlidePreviewTime(0);
        EXPECT_TRUE(gui.RunUntil([&] {
            const auto picture = open.LastPreviewImage();
            return picture && MeasureDifference(*picture, expected) == 0;
        }));
        slide2->Thumbnail = nullptr;
        open.StartUpdateSlideThumbnailes();
        ASSERT_TRUE(gui.RunUntil([&] { return slide2->Thumbnail != nullptr; }));
        EXPECT_EQ(MeasureDifference(*slide2->Thumbnail, expected), 0);
        EXPECT_FALSE(open.IsMissingSlideImages());
    };
    {
        SCOPED_TRACE("the original");
        showsSlide2(*first, own);
    }
    {
        SCOPED_TRACE("the synchronised copy");
        showsSlide2(*second, edited);
    }
}

// Each deck version that a project has drawn or recorded has folders of its own in the data folder. An opening and
// each synchronisation keep those in use, the original's among them while it is open beside a copy, and the few used
// last of the others; the preview folder that another program holds stays too.
TEST_F(PresentationTest, ManySyncsLeaveAFewDeckFoldersAndThoseThatAnotherOpenCopyUses)
{
    const Path original = env.Folder / "deck.qln";
    const Path copy = env.Folder / "copy.qln";
    editor = env.Import(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}));
    editor->SaveProject(original);
    const String originalDeck = project().PptSlideFileDigest;
    editor->UpdatePPTFile(WriteDeck(env.Folder / "other.pptx", {{.title = "一"}, {.title = "二 別の絵"}}));
    editor->SaveProject(copy);

    // Folders of decks that earlier versions of the project were of, an hour apart, the last a day ago.
    const Path slides = project().GetSlideImageDir();
    const Path previews = project().GetProjectDataDir() / "Previews";
    const auto earlier = [](int index) { return String::Format("{:064x}", index); };
    constexpr int Earlier = 6;
    for (const Path& parent : {slides, previews}) {
        for (int index = 0; index < Earlier; ++index) {
            const Path folder = parent / earlier(index);
            FileSystem::CreateDirectories(folder);
            FileSystem::WriteAtomically(folder / "Slide1.png", "picture");
            const auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 + Earlier - index);
            std::filesystem::last_write_time(folder.c_str(), time);
        }
    }
    // Another program records its preview into the oldest.
    std::optional<FolderUse> recording = FolderUse::TryTake(previews / earlier(0));
    ASSERT_TRUE(recording);

    const auto folders = [](const Path& parent) {
        List<String> names;
        for (const Path& folder : FileSystem::GetDirectories(parent))
            names.Add(folder.GetFileName());
        return names;
    };
    const auto comeTo = [&](const Path& parent, const std::vector<String>& expected) {
        const bool isReached = WaitUntil(
            [&] { return folders(parent) == List<String>(expected.begin(), expected.end()); }, std::chrono::minutes(1));
        EXPECT_TRUE(isReached) << parent << ": " << testing::PrintToString(folders(parent));
    };

    openFile(original);
    const EditorPtr first = editor;
    comeTo(slides, {earlier(3), earlier(4), earlier(5), originalDeck});
    comeTo(previews, {earlier(0), earlier(3), earlier(4), earlier(5)});

    openFile(copy);
    const EditorPtr second = editor;
    RunTask(gui, [&] { second->RestoreSlideImages(progress); });
    std::vector<String> synced;
    constexpr int Syncs = 4;
    for (int sync = 0; sync < Syncs; ++sync) {
        const String title = String::Format("二 {}回目", sync + 1);
        second->UpdatePPTFile(WriteDeck(env.Folder / "edited.pptx", {{.title = "一"}, {.title = title.std_str()}}));
        synchronize();
        synced.push_back(second->GetProject()->PptSlideFileDigest);
    }
    // The copy's last deck and the three before it, and the original's.
    std::vector<String> kept = synced;
    kept.push_back(originalDeck);
    std::ranges::sort(kept);
    comeTo(slides, kept);
    comeTo(previews, {earlier(0), earlier(3), earlier(4), earlier(5)});
    EXPECT_FALSE(first->IsMissingSlideImages());
    EXPECT_FALSE(second->IsMissingSlideImages());

    // Once the other program is done with it, it is one of the others, and the one used last.
    recording.reset();
    openFile(original);
    comeTo(previews, {earlier(0), earlier(4), earlier(5)});
}

// Two programs may work on one deck at once, as two copies of a project do: each has a working copy of its own, which
// goes with its work. One that a killed program left goes at the next start, and one that a running program uses stays.
TEST_F(PresentationTest, EachWorkOnADeckHasAWorkingCopyOfItsOwnAndAKilledOnesGoesAtTheStart)
{
    WriteDeck(deck, {{.title = "一"}});
    const String bytes = FileSystem::ReadAllBytes(deck);
    const Path working = GetWorkingFolder();
    const auto copies = [&] { return FileSystem::GetFiles(working, /*recursive=*/true); };
    const List<Path> before = copies();
    const WorkingCopy used(deck);
    {
        const WorkingCopy other(deck);
        EXPECT_NE(other.GetPath(), used.GetPath());
        EXPECT_EQ(other.GetPath().GetFileName(), used.GetPath().GetFileName());
        EXPECT_EQ(FileSystem::ReadAllBytes(other.GetPath()), bytes);
    }
    EXPECT_EQ(FileSystem::ReadAllBytes(used.GetPath()), bytes);

    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        static std::optional<WorkingCopy> killed;
        killed.emplace(deck);
    }));
    EXPECT_EQ(copies().Count(), before.Count() + 2);
    RemoveUnfinishedWorkingCopies();
    List<Path> left = before;
    left.Add(used.GetPath());
    std::ranges::sort(left);
    EXPECT_EQ(copies(), left);
}

TEST_F(PresentationTest, ACancelledSyncLeavesTheSlidesAndTheirImages)
{
    open({{{"a"}}, {{"b"}}});
    const Path image = project().GetSlideImageDir() / "Slide1.png";
    FileSystem::WriteAtomically(image, "the old image");
    editor->UpdatePPTFile(WriteDeck(deck, {{.title = "一"}}));

    progress.Cancel();
    EXPECT_THROW(synchronize(), CanceledException);
    gui.RunPostedCalls();
    editor->RefreshSlidesAfterSync();
    EXPECT_EQ(project().Slides.Count(), 2);
    EXPECT_TRUE(FileSystem::ReadAllBytes(image) == "the old image");
}

// A sparse file gives a deck of many gigabytes that takes no room on the disk; its copy in the working folder takes
// room.
TEST_F(PresentationTest, ACancelStopsTheCopyAndTheDigestOfAHugeDeckWithinASecondAndLeavesNothing)
{
    open({{{"a"}}});
    const Path huge = env.Folder / "huge.pptx";
    constexpr std::uint64_t HugeDeckBytes = std::uint64_t{20} << 30;
    Testing::WriteHugeFile(huge.ToString(), "PK", HugeDeckBytes);
    project().PptFile = std::make_shared<PathInfo>(huge.ToString());
    const Path working = GetWorkingFolder();
    const auto copiedBytes = [&] { return Testing::CountFolderBytes(working.ToString()); };

    constexpr std::uint64_t WellUnderway = 256 << 20;
    std::atomic<std::chrono::steady_clock::time_point> canceledAt;
    std::jthread user([&] {
        EXPECT_TRUE(Testing::WaitUntil([&] { return copiedBytes() > WellUnderway; }, std::chrono::minutes(1)));
        canceledAt = std::chrono::steady_clock::now();
        progress.Cancel();
    });
    EXPECT_THROW(synchronize(), CanceledException);
    EXPECT_LT(std::chrono::steady_clock::now() - canceledAt.load(), std::chrono::seconds(1));
    EXPECT_THAT(FileSystem::GetFiles(working), IsEmpty());

    // Where a deck is digested, as before its preview is recorded.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(DigestPresentationFile(huge, [&] { ThrowIfPreparationCanceled(progress); }), UnknownException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// LibreOffice takes seconds to convert and to draw a deck of many slides, and the copy that it draws, which Sprevik
// writes first, takes seconds for a deck of large media. While each works, the progress names the program that does
// it, and a Cancel ends the work within a second, as it ends the copy and the digest: no process, working file or
// temporary folder is left, nor any folder of the project that an import would have made, and a sync keeps the slides
// and their images.
TEST_F(PresentationTest, ACancelAtEachLongStepOfALargeDeckStopsWithinASecondAndLeavesNothing)
{
    std::vector<Testing::TestSlide> slides(60);
    for (int index = 0; auto& each : slides)
        each.title = fmt::format("スライド {}", ++index);
    const std::string pptx = WriteDeck(env.Folder / "large.pptx", slides);
    const std::string ppt = env.Folder / "large.ppt";
    Ostrel::PowerPointManager::Create()->CreateAutoPlayPpt(pptx, ppt, List<Ostrel::EmbeddedSlideAudio>(60));
    constexpr std::uint64_t MediaBytes = std::uint64_t{768} << 20;
    const std::string media = Testing::AddStoredNoise(
        WriteDeck(env.Folder / "media.pptx", {{.title = "動画"}}), "ppt/media/media1.mp4", MediaBytes);

    open({{{"a"}}});
    editor->SaveProject(env.Folder / "deck.qln");
    const Path image = project().GetSlideImageDir() / "Slide1.png";
    FileSystem::WriteAtomically(image, "the old image");
    const auto listFolders = [] {
        return std::pair(FileSystem::GetDirectories(FileSystem::GetTemporaryDirectory()),
            FileSystem::GetDirectories(GetProjectDataFolder()));
    };
    std::filesystem::remove_all(GetWorkingFolder().c_str()); // Earlier tests leave their working files.
    const auto foldersBefore = listFolders();

    std::shared_ptr<ProjectEditor> imported;
    const std::pair<const char*, std::function<void(ProgressInfo&)>> flows[] = {
        {"import",
            [&](ProgressInfo& watched) {
                RunTask(gui, [&] {
                    imported = std::make_shared<ProjectEditor>(env.Controller);
                    imported->ImportPPTFile(project().GetPptFilePath(), watched);
                });
            }},
        {"sync", [&](ProgressInfo& watched) { RunTask(gui, [&] { editor->ReloadPptSlide(watched); }); }},
    };
    const auto isLibreOfficeRunning = [] { return !Testing::FindOfficeProcesses().empty(); };
    // The copy's bytes, beside the working folder's that a sync copies first.
    const auto isCopyUnderway = [] {
        std::uint64_t copied = 0;
        for (const Path& folder : FileSystem::GetDirectories(FileSystem::GetTemporaryDirectory())) {
            if (!GetWorkingFolder().ToString().starts_with(folder.ToString() + "/"))
                copied += Testing::CountFolderBytes(folder.ToString());
        }
        return copied > MediaBytes / 8;
    };
    const std::tuple<std::string, String, std::function<bool()>> steps[] = {
        {pptx, "LibreOffice でスライドの画像を作成しています", isLibreOfficeRunning},
        {ppt, "LibreOffice で .ppt ファイルを変換しています", isLibreOfficeRunning},
        {media, "描画用のプレゼンテーションファイルを作成しています", isCopyUnderway},
    };
    for (const auto& [flow, run] : flows) {
        for (const auto& [file, text, isUnderway] : steps) {
            SCOPED_TRACE(fmt::format("{} of {}", flow, file));
            project().PptFile = std::make_shared<PathInfo>(file);
            ProgressInfo watched;
            std::atomic<std::chrono::steady_clock::time_point> canceledAt;
            std::jthread user([&] {
                EXPECT_TRUE(Testing::WaitUntil([&] {
                    const auto message = watched.GetMessage();
                    return message && *message == text && isUnderway();
                }));
                canceledAt = std::chrono::steady_clock::now();
                watched.Cancel();
            });
            EXPECT_THROW(run(watched), CanceledException);
            const auto ended = std::chrono::steady_clock::now() - canceledAt.load();
            std::cout << fmt::format(
                "ended {} ms after the cancel\n", std::chrono::duration_cast<std::chrono::milliseconds>(ended).count());
            EXPECT_LT(ended, std::chrono::seconds(1));
            EXPECT_THAT(Testing::FindOfficeProcesses(), IsEmpty());
            EXPECT_THAT(FileSystem::GetFiles(GetWorkingFolder(), /*recursive=*/true), IsEmpty());
            imported.reset();
            EXPECT_EQ(listFolders(), foldersBefore);
            gui.RunPostedCalls();
            editor->RefreshSlidesAfterSync();
            EXPECT_EQ(project().Slides.Count(), 1);
            EXPECT_TRUE(FileSystem::ReadAllBytes(image) == "the old image");
        }
    }
}

TEST_F(PresentationTest, ASyncWithAnOlderFileRenewsTheImagesAndOutdatesThePreviewVideo)
{
    open({{{"a"}}});
    const Path image = project().GetSlideImageDir() / "Slide1.png";
    FileSystem::WriteAtomically(image, "the old image");
    editor->UpdatePPTFile(WriteDeck(deck, {{.title = "一"}}));
    project().EditVideoPptSlideTime = std::numeric_limits<std::int64_t>::max();
    synchronize();
    EXPECT_TRUE(FileSystem::ReadAllBytes(*FindSlideImageDir(project()) / "Slide1.png").starts_with("\x89PNG"));
    EXPECT_FALSE(project().IsEditoVideoFileLatest());
}

TEST_F(PresentationTest, AnotherFileIsTakenOnlyWhenItHasSlidesAndAFailedSyncChangesNothing)
{
    open({{{"a"}}});
    const Path before = project().GetPptFilePath();
    editor->UpdatePPTFile(before);
    EXPECT_THROW(editor->UpdatePPTFile(WriteDeck(deck, {})), EmptySlideException);
    EXPECT_THROW(synchronize(), IOException);
    editor->RefreshSlidesAfterSync();
    EXPECT_EQ(project().GetPptFilePath(), before);
    EXPECT_FALSE(editor->HasUnsavedChanges());

    project().PptSlideFileDigest = "of the file before";
    editor->UpdatePPTFile(WriteDeck(deck, {{.title = "一"}}));
    EXPECT_EQ(project().GetPptFilePath(), Path(deck));
    EXPECT_EQ(project().PptSlideFileDigest, "");
    EXPECT_TRUE(editor->HasUnsavedChanges());
    editor->CheckSlideLastWriteTime();
    EXPECT_NE(editor->GetPptFileLastWriteTime(), project().PptSlideLastWriteTime) << "a synchronisation is due";
}

}
}
