/*
 * Exercises the import, synchronisation, opening and export of presentations through the main
 * window, with LibreOffice drawing the slides. A test typically writes a small deck, queues its
 * answers in the dialogs object, starts a command and then pumps events until an editor, a dialog
 * or a message shows the outcome. Failures of LibreOffice are produced by a script that PATH leads
 * to, which exits before it hands over to the real program. Preferences, the current editor and
 * PATH are shared by the whole process, so the order in which a test sets them up matters.
 */
#include "Ostrel/Presentation/PresentationProgram.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Views/Dialogs/ExportSettingDialog.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialog.h"
#include "QuillonLib/Views/Dialogs/PresentationCaptureProtectWindow.h"
#include "QuillonLib/Views/Dialogs/ProjectInfoDialog.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <tuple>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char MissingMessage[] = "対応するプレゼンテーションファイルが見つかりません。";
constexpr char DrawingText[] = "LibreOffice でスライドの画像を作成しています";

class PresentationTest : public MainWindowTest {
public:
    // Imports through the dialogs, without a preview video unless one is asked for.
    void Import(const std::vector<TestSlide>& slides, bool skipsPreviewVideo = true)
    {
        // Has to be stored before the command opens the dialog, because the dialog is confirmed
        // below without a change to its settings.
        CurrentPreferences().Settings["LastImportSettings"]["SkipPreviewVideo"] = skipsPreviewVideo;
        // A finished import shows itself by a different current editor. This one may be null, when
        // no project is open yet.
        const auto previous = CurrentEditor();
        dialogs.ChooseFile(WriteDeck(deck, slides));
        Run("ImportPPTFile");
        WaitUntilActive(*WaitForDialog<ImportSettingDialog>());
        Click(*Find("importButton"));
        ASSERT_TRUE(PumpUntil([&] { return CurrentEditor() != previous; }));
    }

    void CancelRecording()
    {
        const auto veil = WaitForDialog<PresentationCaptureProtectWindow>();
        // The veil can be there before its child frames are, and the cancel button is looked up
        // after that.
        ASSERT_TRUE(PumpUntil([&] { return !veil->GetChildFrames().IsEmpty(); }));
        // For the message that follows the cancel. The callers read its text with WaitForAnswers.
        dialogs.AnswerMessageBox();
        // The window manager may not have placed the window yet. The button disables itself once it has been hit.
        const auto button = Find("cancelButton");
        // The limit keeps a button that is not hit from holding the test here for ever. The answer
        // queued above then stays unused, and the caller's WaitForAnswers throws.
        for (int tries = 0; tries < 20 && button->IsEnable(); ++tries)
            Click(*button);
    }

    // A whole minute ahead, so that a deck rewritten just after the project was made counts as
    // newer whatever the resolution of the file times.
    void TouchDeck() const { fs::last_write_time(deck, fs::last_write_time(deck) + 1min); }

    // Ends the script before its last line, the exec of the real program. The code 3 comes back in
    // the messages that the tests expect.
    static constexpr const char* Failing = "exit 3";
    // $0 is the script's own path, so the first run finds no soffice.bin.ran, creates it and exits
    // with 3, and a second run finds it and goes on to the real program. The mark is a file
    // because each run is a new process.
    static constexpr const char* FailingOnce = "[ -e \"$0.ran\" ] || { : > \"$0.ran\"; exit 3; }";

    // Puts a presentation program first in the path, which runs the script before the real one. Until the guard ends.
    auto InstallOffice(const std::string& script) const
    {
        // Looked up before PATH changes: afterwards the search would end at the folder's own
        // soffice, and the script would exec itself. The path is made canonical because the
        // soffice in PATH is commonly a link into the folder that holds soffice.bin.
        const Path program = FileSystem::GetCanonicalPath(Process::FindProgram("soffice")).GetParent();
        const Path office = folder / "office";
        // exec replaces the shell, so the real program runs under the same process id, and "$@"
        // hands on its arguments unsplit.
        fs::permissions(folder.Write("office/soffice.bin",
                            "#!/bin/sh\n" + script + "\nexec '" + (program / "soffice.bin").ToString() + "' \"$@\"\n"),
            fs::perms::owner_all);
        // Empty but executable, so that a search for soffice ends in this folder.
        fs::permissions(folder.Write("office/soffice", ""), fs::perms::owner_all);
        // create_symlink throws where the name is taken, as it would be after an earlier call in
        // the same test.
        if (!fs::exists((office / "libsdlo.so").c_str()))
            fs::create_symlink((program / "libsdlo.so").c_str(), (office / "libsdlo.so").c_str());
        // A copy, because setenv may invalidate the string that getenv returned. PATH then holds
        // the office folder alone, so a script has to manage with what the shell has built in, as
        // both scripts above do, and with absolute paths.
        const std::string usualPath = getenv("PATH");
        setenv("PATH", office.c_str(), true);
        // The caller must keep the guard in a variable, since a discarded one would put PATH back
        // at once. The old value is captured by copy because this function has returned by the
        // time it is needed.
        return ScopeGuard([usualPath] { setenv("PATH", usualPath.c_str(), true); });
    }

    // The same file that WriteProject makes for the name "Talk", so deck is the open project's
    // presentation after Import and after OpenNewProject alike.
    const std::string deck = folder / "Talk.pptx";
};

TEST_F(PresentationTest, AFailedOrAbandonedImportLeavesTheOpenProject)
{
    const Path file = OpenNewProject();
    const auto openEditor = CurrentEditor();

    dialogs.ChooseFile(folder.Write("decks/Damaged.pptx", "PK no deck"));
    EXPECT_THAT(GetRefusal("ImportPPTFile"), Not(IsEmpty()));
    // The folder is remembered from the choice of the file, although the import itself failed.
    EXPECT_EQ(CurrentPreferences().GetLastPptOpenDirPath(), folder / "decks");

    dialogs.AnswerMessageBox();
    // By path, without the file dialog. A cancel while the damaged file is being read still ends
    // in a message box, which uses up the answer queued above.
    window->ImportPpt(folder / "decks/Damaged.pptx");
    Find("cancelButton")->Click({});
    EXPECT_EQ(WaitForAnswers(), "プレゼンテーションファイルの読み込みに失敗しました");

    window->ImportPpt(deck);
    const auto settings = WaitForDialog<ImportSettingDialog>();
    settings->CloseButton();
    ASSERT_TRUE(PumpUntil([&] { return settings->HasBeenClosed(); }));
    Settle();
    EXPECT_EQ(CurrentEditor(), openEditor);
    // Closing the settings dialog is no import, so its settings are not kept as those of the last
    // one.
    EXPECT_FALSE(CurrentPreferences().Settings.HasMember("LastImportSettings"));
    EXPECT_FALSE(ProjectMark::Take(file));

    // A slide whose notes would give more script than a project file may hold. Not its text: LibreOffice draws that
    // much text into the slide's picture for minutes on a busy machine, and the notes are left out of it.
    CurrentPreferences().Settings["LastImportSettings"]["ReadNote"] = true;
    // 1 << 20 gives 1,048,576 characters of notes, on the second slide, which is why the message
    // expected below names slide 2. This failure comes after the import button, so it shows that
    // even a confirmed import leaves the open editor in place.
    window->ImportPpt(WriteDeck(folder / "decks/Long.pptx", {{.title = "一"}, {.notes = {std::string(1 << 20, 'b')}}}));
    WaitUntilActive(*WaitForDialog<ImportSettingDialog>());
    dialogs.AnswerMessageBox();
    Click(*Find("importButton"));
    EXPECT_THAT(WaitForAnswers(), StartsWith("「Long.pptx」の2枚目のスライドは"));
    Settle();
    EXPECT_EQ(CurrentEditor(), openEditor);
    EXPECT_FALSE(ProjectMark::Take(file));
}

TEST_F(PresentationTest, AnImportThatLostItsSlideImagesIsOfferedAgain)
{
    // The first run of LibreOffice fails and the next one succeeds, so the answer Yes leads to an
    // attempt that can get through.
    const auto restorePath = InstallOffice(FailingOnce);
    CurrentPreferences().Settings["LastImportSettings"]["SkipPreviewVideo"] = true;
    dialogs.AnswerMessageBox(Answer::Yes);
    window->ImportPpt(WriteDeck(deck, {{.title = "一"}}));
    const auto settings = WaitForDialog<ImportSettingDialog>();
    EXPECT_THAT(dialogs.GetSeen().at(0).text,
        AllOf(StartsWith("「Talk.pptx」のスライドの画像を作成できませんでした。\r\nもう一度読み込みますか？"),
            HasSubstr("LibreOffice ended with the code 3")));
    WaitUntilActive(*settings);
    Click(*Find("importButton"));
    // No project was open before, so the first editor to appear is the imported one.
    ASSERT_TRUE(PumpUntil([&] { return CurrentEditor() != nullptr; }));
    EXPECT_TRUE(CurrentEditor()->GetSlideImageFailure().empty());
    EXPECT_TRUE(FileSystem::IsFile(*FindSlideImageDir(*CurrentProject()) / "Slide1.png"));
}

TEST_F(PresentationTest, APptWhoseConversionDiedIsOfferedAgain)
{
    const Path ppt = folder / "Talk.ppt";
    // Converted before the failing program is installed, because a run here would use up its
    // single failure and the import would then have nothing to report.
    Ostrel::PresentationProgram::Find().ConvertToPpt(WriteDeck(deck, {{.title = "一"}, {.title = "二"}}), {}, ppt);
    const auto restorePath = InstallOffice(FailingOnce);
    CurrentPreferences().Settings["LastImportSettings"]["SkipPreviewVideo"] = true;

    dialogs.AnswerMessageBox(Answer::Yes);
    window->ImportPpt(ppt);
    const auto settings = WaitForDialog<ImportSettingDialog>();
    // Checked once the settings dialog is open: the second attempt has come this far without
    // another question.
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_THAT(dialogs.GetSeen()[0].text,
        AllOf(StartsWith("「Talk.ppt」を読み込めませんでした。\r\nLibreOfficeが応答しないか、途中で終了しました。"),
            HasSubstr("LibreOffice ended with the code 3"), EndsWith("もう一度読み込みますか？")));
    WaitUntilActive(*settings);
    Click(*Find("importButton"));
    ASSERT_TRUE(PumpUntil([&] { return CurrentEditor() != nullptr; }));
    EXPECT_EQ(CurrentProject()->Slides.Count(), 2);
    EXPECT_TRUE(FileSystem::IsFile(*FindSlideImageDir(*CurrentProject()) / "Slide2.png"));
}

// LibreOffice takes seconds to draw a deck of many slides, and Sprevik to write the copy that it draws of a deck of
// large media. The progress dialog says which does the work, and its キャンセル ends that work within a second, with no
// LibreOffice left and the open project as it was.
TEST_F(PresentationTest, TheProgressNamesWhoWorksAndACancelEndsTheWorkWithinASecond)
{
    Import({{.title = "一"}});
    const auto editor = CurrentEditor();
    std::vector<TestSlide> slides(60);
    for (int index = 0; auto& each : slides)
        each.title = fmt::format("スライド {}", ++index);
    const std::string large = WriteDeck(folder / "Large.pptx", slides);
    // 768 << 20 is 805,306,368 bytes, or 768 MiB, which makes the copying last long enough to be
    // caught and cancelled.
    const std::string media
        = AddStoredNoise(WriteDeck(folder / "Media.pptx", {{.title = "動画"}}), "ppt/media/media1.mp4", 768 << 20);

    // The label alone would not do: a process must be running too, or the later check that none is
    // left would prove nothing.
    const auto isLibreOfficeDrawing
        = [] { return Find<GUI::Label>("messageLabel")->GetText() == DrawingText && !FindOfficeProcesses().empty(); };
    const auto isCopying = [] {
        return Find<GUI::Label>("messageLabel")->GetText() == "描画用のプレゼンテーションファイルを作成しています";
    };
    const std::tuple<const char*, std::function<void()>, std::function<bool()>> flows[] = {
        {"import", [&] { window->ImportPpt(large); }, isLibreOfficeDrawing},
        {"sync",
            [&] {
                // Replaces the deck of the open project, so that the sync has 60 slides to draw
                // instead of one. Yes agrees to the sync, and the loop queues a further answer for
                // the message after the cancel.
                WriteDeck(deck, slides);
                dialogs.AnswerMessageBox(Answer::Yes);
                Run("SyncPPTX");
            },
            isLibreOfficeDrawing},
        {"import of large media", [&] { window->ImportPpt(media); }, isCopying},
    };
    for (const auto& [flow, start, isUnderway] : flows) {
        SCOPED_TRACE(flow);
        start();
        // The popup is tested first, so that the label is looked up only while a progress dialog
        // is open.
        ASSERT_TRUE(PumpUntil([&] { return GetPopup<GUI::AsyncDialog>() && isUnderway(); }, Patience));
        dialogs.AnswerMessageBox();
        const auto cancelled = std::chrono::steady_clock::now();
        // Calls the button directly instead of moving the mouse, so that the second measured is
        // spent on the cancel itself.
        Find("cancelButton")->Click({});
        ASSERT_TRUE(PumpUntil([] { return GetPopup<GUI::AsyncDialog>() == nullptr; }));
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
        EXPECT_THAT(FindOfficeProcesses(), IsEmpty());
        WaitForAnswers();
        Settle();
        EXPECT_EQ(CurrentEditor(), editor);
        // Still the single slide of the first import. A sync that had gone through would have left
        // 60.
        EXPECT_EQ(CurrentProject()->Slides.Count(), 1);
    }
}

// A zip file whose first entry claims to be encrypted.
std::string encrypt(std::string deck)
{
    // In a zip file the flags of an entry lie 6 bytes into its local header and 8 bytes into its
    // header in the central directory, and bit 0 of them means encrypted. The data stays as it
    // was, since the flag is enough for this case.
    constexpr std::size_t localFlags = 6;
    constexpr std::size_t centralFlags = 8;
    deck[localFlags] |= 1;
    // The deck starts with a local header, whose signature is PK\x03\x04, so the search passes
    // over it and stops at the first central one.
    deck[deck.find("PK\x01\x02") + centralFlags] |= 1;
    return deck;
}

TEST_F(PresentationTest, EachFailureOfAnImportOrASyncSaysWhatHappenedFirst)
{
    const std::string cannotRead
        = "を読み込めません。ファイルが壊れているか、プレゼンテーションではありません。"
          "別のファイルを選ぶか、作成したプログラムで保存し直してから、もう一度お試しください。\r\n";
    // One file that starts like a zip but is none, one that does not even start like one, and one
    // marked as encrypted. The messages are compared as beginnings, so technical details may
    // follow them.
    const std::pair<std::string, std::string> imports[] = {
        {folder.Write("Damaged.pptx", "PK no deck"), "「Damaged.pptx」" + cannotRead + "the file is damaged"},
        {folder.Write("Notes.pptx", "no presentation"), "「Notes.pptx」" + cannotRead},
        {folder.Write("Locked.pptx", encrypt(ReadFile(WriteDeck(folder / "Open.pptx", {{.title = "一"}})))),
            "「Locked.pptx」はパスワードで保護されているため、読み込めません。"},
    };
    for (const auto& [file, message] : imports) {
        // The screenshot is named after the file, so Damaged.pptx gives ImportFailure-Damaged.
        dialogs.AnswerMessageBox(
            Answer::OK, SaveScreenshotOver(*window, "ImportFailure-" + Path(file).GetFileNameWithoutExtension()));
        window->ImportPpt(file);
        EXPECT_THAT(WaitForAnswers(), StartsWith(message)) << file;
    }

    Import({{.title = "一"}});
    // Installed after the import, which needs a LibreOffice that works.
    const auto restorePath = InstallOffice(Failing);
    // Answers are used in the order in which they are queued: Yes agrees to the sync, and OK
    // dismisses its failure.
    dialogs.AnswerMessageBox(Answer::Yes);
    dialogs.AnswerMessageBox(Answer::OK, SaveScreenshotOver(*window, "SyncFailure"));
    Run("SyncPPTX");
    EXPECT_THAT(WaitForAnswers(),
        AllOf(StartsWith("「Talk.pptx」と同期できませんでした。"
                         "LibreOfficeが応答しないか、途中で終了しました。もう一度お試しください。\r\n"),
            HasSubstr("LibreOffice ended with the code 3")));
}

TEST_F(PresentationTest, WithoutLibreOfficeEachCommandThatNeedsItSaysWhatToInstall)
{
    Import({{.title = "一"}});
    const std::string usualPath = getenv("PATH");
    // The folder has no soffice in it, so the search finds nothing. The import had to come before
    // this.
    setenv("PATH", folder.GetPath().c_str(), true);
    // Capturing by reference is enough here, because usualPath is declared earlier and so outlives
    // the guard.
    const ScopeGuard restorePath([&] { setenv("PATH", usualPath.c_str(), true); });

    constexpr char Missing[] = "LibreOffice Impressが見つかりません。";
    EXPECT_THAT(GetRefusal("OpenPPTX").std_str(), StartsWith(Missing));
    dialogs.AnswerMessageBox(Answer::Yes);
    EXPECT_THAT(
        GetRefusal("SyncPPTX").std_str(), StartsWith(std::string("「Talk.pptx」と同期できませんでした。") + Missing));
}

TEST_F(PresentationTest, AChangedDeckBlocksExportsAndIsOfferedForSyncAtTheNextOpening)
{
    Import({{.id = 300, .title = "First"}});
    EXPECT_THAT(GetLines(*CurrentEditor()->CurrentSlide()), Contains("First"));
    EXPECT_EQ(window->GetText(), "Sprevik *");
    Edit("mine ");
    // The imported project has no file yet, so saving it asks for a name.
    dialogs.ChooseFile(folder / "Talk.qln");
    Run("SaveProject");

    // Slide 300 moves from the first place to the second. Its id lets the sync recognise it there
    // and keep the "mine " that was typed into its script.
    WriteDeck(deck, {{.id = 301, .title = "Added"}, {.id = 300, .title = "First"}});
    TouchDeck();
    for (const char* command : {"CapturePptSlide", "ExportByFullCapture", "ExportEmbPPTX"})
        EXPECT_THAT(GetRefusal(command), StartsWith("プレゼンテーションファイルに更新があります。")) << command;
    // Declined, so the deck is still newer than the project when that is opened again below.
    dialogs.AnswerMessageBox(Answer::No);
    Run("SyncPPTX");
    EXPECT_FALSE(GetPopup());

    GetApplication().SetProjectEditor(nullptr);
    dialogs.AnswerMessageBox(Answer::Yes);
    window->OpenProject(folder / "Talk.qln");
    // Typed between the opening and the question about the sync, so there is something to undo
    // when the sync begins. Undo is expected to be disabled afterwards.
    Edit();
    EXPECT_THAT(WaitForAnswers(), EndsWith("最新のプレゼンテーションファイルの内容を反映させますか？"));
    ASSERT_TRUE(PumpUntil([] { return CurrentProject()->Slides.Count() == 2; }, Patience));
    EXPECT_THAT(GetLines(*CurrentProject()->Slides[0]), Contains("Added"));
    EXPECT_THAT(GetLines(*CurrentProject()->Slides[1]), Contains(HasSubstr("mine ")));
    EXPECT_FALSE(IsEnabled("Undo"));
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln*");
}

TEST_F(PresentationTest, AnotherDeckIsTakenAndSynchronisedOnlyWhenItCanBeRead)
{
    OpenNewProject();
    CurrentProject()->ImportSetting->SkipPreviewVideo = true;
    // Stops short of the click on the change button, because a damaged file needs one more answer
    // queued before it.
    const auto changeTo = [&](const std::string& file) {
        Run("ProjectInfo");
        WaitUntilActive(*WaitForDialog<ProjectInfoDialog>());
        dialogs.AnswerMessageBox(Answer::OK);
        dialogs.ChooseFile(file);
    };

    changeTo(folder.Write("Damaged.pptx", "PK no deck"));
    dialogs.AnswerMessageBox();
    Click(*Find("changeButton"));
    EXPECT_THAT(WaitForAnswers(), Not(IsEmpty()));
    EXPECT_FALSE(GetPopup());
    // The refused deck leaves no trace: the path is the old one, and the title has no asterisk for
    // unsaved changes.
    EXPECT_EQ(CurrentProject()->GetPptFilePath(), Path(deck));
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln");

    // Three slides against the two of the project, so that the count tells when the sync is
    // through.
    const std::string other = WriteDeck(folder / "Other.pptx", std::vector<TestSlide>(3));
    changeTo(other);
    Click(*Find("changeButton"));
    ASSERT_TRUE(PumpUntil([] { return CurrentProject()->Slides.Count() == 3; }, Patience));
    EXPECT_EQ(CurrentProject()->GetPptFilePath(), Path(other));
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln*");
}

// Not where there is none to make again, as in a project from another account. Any question without an answer would
// fail the test.
TEST_F(PresentationTest, ASyncAsksBeforeItRecordsThePreviewVideoAgainOnlyWhereThereIsOne)
{
    OpenNewProject();
    for (const bool hasVideo : {false, true}) {
        SCOPED_TRACE(hasVideo ? "with a video" : "without");
        if (hasVideo)
            FileSystem::WriteAtomically(CurrentProject()->GetPreviewVideoPath(), "video");
        // Yes agrees to the sync. With a video there, a second question follows, and No declines
        // to record it again. WaitForAnswers returns the text of the last dialog, so the first
        // pass expects the question about the sync and the second the one about the video.
        dialogs.AnswerMessageBox(Answer::Yes);
        if (hasVideo)
            dialogs.AnswerMessageBox(Answer::No);
        Run("SyncPPTX");
        EXPECT_THAT(WaitForAnswers(),
            StartsWith(hasVideo ? "プレビュー用動画を再生成しますか？"
                                : "最新のプレゼンテーションファイルの内容を反映させます。"));
        ASSERT_TRUE(PumpUntil([] { return GetPopup() == nullptr; }, Patience));
        Settle();
    }
}

TEST_F(PresentationTest, AnOutdatedPreviewVideoIsOfferedForRecapture)
{
    // Not through OpenNewProject, whose Settle could let the check of the video run before the
    // lines below have set the scene for it.
    window->OpenProject(WriteProject("Talk"));
    // Far older than the deck that was just written, so the video counts as outdated.
    CurrentProject()->EditVideoPptSlideTime = 1;
    FileSystem::WriteAtomically(CurrentProject()->GetPreviewVideoPath(), "video");
    dialogs.AnswerMessageBox(Answer::No);
    EXPECT_THAT(WaitForAnswers(), StartsWith("プレゼンテーションファイルよりも古いプレビュー用動画"));
}

// As under another account, on another machine, or after the uninstaller has removed the projects' data as a cache:
// neither the slide images nor the preview video that the project once had are here.
TEST_F(PresentationTest, LostSlideImagesAreDrawnAgainUnaskedAtOpening)
{
    // Moved along with its presentation, the project no longer finds the deck where it was.
    for (const std::string name : {"Talk", "Moved"}) {
        SCOPED_TRACE(name);
        Path file = WriteProject(name);
        if (name == "Moved") {
            const Path moved = folder / "moved";
            fs::create_directory(moved.c_str());
            for (const Path& written : {file, Path(folder / (name + ".pptx"))})
                fs::rename(written.c_str(), (moved / written.GetFileName()).c_str());
            file = moved / file.GetFileName();
        }
        // After WriteProject, which has just written the slide images, and before the opening that
        // should miss them.
        fs::remove_all(GetProjectDataFolder().c_str());
        window->OpenProject(file);
        // Makes the project one that once had a preview video. Its file is missing, and the empty
        // list of dialogs at the end shows that nothing is asked about it.
        CurrentProject()->EditVideoPptSlideTime = 1;
        const auto progress = WaitForDialog<GUI::AsyncDialog>();
        EXPECT_EQ(progress->GetText(), "Sprevik");
        EXPECT_TRUE(PumpUntil([] { return Find<GUI::Label>("messageLabel")->GetText() == DrawingText; }));
        ASSERT_TRUE(PumpUntil([&] { return GetPopup() == nullptr; }, Patience));

        const auto hasThumbnails = [] {
            return std::ranges::all_of(
                CurrentProject()->Slides, [](const SlidePtr& slide) { return slide->Thumbnail != nullptr; });
        };
        // The thumbnails and the preview may arrive after the progress dialog has closed, so they
        // are waited for as well.
        EXPECT_TRUE(PumpUntil(hasThumbnails));
        EXPECT_TRUE(PumpUntil([] { return CurrentEditor()->LastPreviewImage() != nullptr; }));
        EXPECT_FALSE(CurrentEditor()->IsMissingSlideImages());
        Settle();
        EXPECT_THAT(dialogs.GetSeen(), IsEmpty());
    }
}

TEST_F(PresentationTest, LostSlideImagesThatCannotBeDrawnAgainAreExplained)
{
    const Path file = WriteProject("Talk");
    fs::remove_all(GetProjectDataFolder().c_str());
    {
        // Confined to this block, so that the real program is back for the second half, where a
        // drawing has to be under way to be cancelled.
        const auto restorePath = InstallOffice(Failing);
        dialogs.AnswerMessageBox();
        window->OpenProject(file);
        EXPECT_THAT(WaitForAnswers(),
            AllOf(StartsWith("「Talk.pptx」からスライドの画像を作成できませんでした。"),
                HasSubstr("LibreOffice ended with the code 3")));
        EXPECT_TRUE(CurrentEditor()->IsMissingSlideImages());
    }

    // Nor are they left blank in silence when the user stops the drawing.
    window->OpenProject(WriteProject("Other"));
    // Once more, since writing the other project has filled the folder again.
    fs::remove_all(GetProjectDataFolder().c_str());
    dialogs.AnswerMessageBox();
    window->OpenProject(file);
    WaitForDialog<GUI::AsyncDialog>();
    Find("cancelButton")->Click({});
    EXPECT_THAT(WaitForAnswers(), HasSubstr("開き直すと、画像はプレゼンテーションファイルから作り直されます。"));
    EXPECT_TRUE(CurrentEditor()->IsMissingSlideImages());
}

TEST_F(PresentationTest, AMissingDeckIsReportedAtOpeningAndByEachCommandThatNeedsIt)
{
    constexpr char NoImages[] = "スライドの画像もないため、";
    // Talk loses its deck alone and Lost its slide images as well, and only the message for Lost
    // may mention the images.
    for (const std::string name : {"Talk", "Lost"}) {
        SCOPED_TRACE(name);
        const Path file = WriteProject(name);
        fs::remove(folder / (name + ".pptx"));
        const bool hasImages = name == "Talk";
        if (!hasImages)
            fs::remove_all(GetProjectDataFolder().c_str());
        dialogs.AnswerMessageBox();
        window->OpenProject(file);
        const String text = WaitForAnswers();
        EXPECT_THAT(text,
            AllOf(StartsWith(MissingMessage), HasSubstr("「" + folder / (name + ".pptx") + "」"),
                HasSubstr("「" + name + ".pptx」")));
        EXPECT_EQ(text.Contains(NoImages), !hasImages);
    }
    // Lost was opened last, so these commands are refused for that project.
    for (const char* command : {"OpenPPTX", "SyncPPTX", "CapturePptSlide", "ExportByFullCapture", "ExportEmbPPTX"})
        EXPECT_THAT(GetRefusal(command), StartsWith(MissingMessage)) << command;
}

TEST_F(PresentationTest, TheDeckGoesToThePresentationProgramAsOneArgument)
{
    folder.Write("office/soffice.bin", "");
    folder.Write("office/libsdlo.so", "");
    // printf repeats its format for each argument, which puts every argument into brackets of its
    // own. A name split at its space would end in <b; $(c).pptx> and not match. $0 is the
    // launcher's path, so the result lands beside it as soffice.arguments.
    const auto launcher = folder.Write("office/soffice", "#!/bin/sh\nprintf '<%s>' \"$@\" >\"$0.arguments\"\n");
    fs::permissions(launcher, fs::perms::owner_all);
    setenv("PATH", (folder / "office" + ":" + getenv("PATH")).c_str(), true);

    window->OpenProject(WriteProject("a b; $(c)"));
    Run("OpenPPTX");
    // The launcher is a process of its own and may finish later, hence the polling. Options may
    // come before the deck, so only the end is compared.
    EXPECT_TRUE(
        PumpUntil([&] { return ReadFile(launcher + ".arguments").ends_with("<" + folder / "a b; $(c).pptx>"); }));
}

TEST_F(PresentationTest, TheNarratedCopyNeverReplacesItsSource)
{
    OpenNewProject();
    const std::string original = ReadFile(deck);
    // Two more names for the same file, so comparing the paths as text would not reveal that the
    // target is the source.
    fs::create_symlink(deck, folder / "Soft.pptx");
    fs::create_hard_link(deck, folder / "Hard.pptx");
    for (const char* name : {"Talk.pptx", "Soft.pptx", "Hard.pptx"}) {
        dialogs.ChooseFile(folder / name);
        dialogs.AnswerMessageBox(Answer::Yes);
        EXPECT_THAT(GetRefusal("ExportEmbPPTX"), EndsWith("に上書き保存することはできません。"));
    }
    EXPECT_THAT(dialogs.GetSeen().front().text, StartsWith("Talk_ナレ付"));
    // Compares the contents, because a write through either link would have changed the deck under
    // its own name too.
    EXPECT_EQ(ReadFile(deck), original);
    EXPECT_EQ(CurrentProject()->LastEmbExportFileName, "");
}

TEST_F(PresentationTest, SkippedAndCancelledRecordingsReturnToTheEditor)
{
    StartSpeech();
    // The transition of 30 seconds keeps the recording going until the cancel reaches it, and
    // false asks for the preview video that starts the recording.
    Import({{.title = "First", .transitionSeconds = 30}}, false);
    CancelRecording();
    EXPECT_EQ(WaitForAnswers(), "プレゼンテーションの録画をスキップしました");

    Run("ExportByFullCapture");
    WaitUntilActive(*WaitForDialog<ExportSettingDialog>());
    // Chosen without an extension. The name is remembered as it was typed, while the finished
    // video would have been Video.mp4.
    dialogs.ChooseFile(folder / "Video");
    Click(*Find("exportButton"));
    CancelRecording();
    // With what was recorded by then, if anything, beside the chosen name.
    EXPECT_THAT(WaitForAnswers(), testing::StartsWith("プレゼンテーションの録画がキャンセルされました"));

    EXPECT_TRUE(window->IsEnable());
    EXPECT_FALSE(fs::exists(folder / "Video.mp4"));
    EXPECT_EQ(CurrentProject()->LastCaptureFileName, "Video");
    // The settings of the export are kept even though its recording was cancelled.
    const Property::Value& stored = CurrentPreferences().Settings["FullCaptureSettings"];
    EXPECT_EQ(stored["VideoSize"].ToSizeF(), (SizeF{1280, 720}));
    EXPECT_EQ(stored["SaveDir"], folder.GetPath());
}

// Closing the window while the timing pass records is answered as a close at any other time, once the pass has
// been skipped: the question about the unsaved project comes, and the window closes.
TEST_F(PresentationTest, ClosingTheWindowDuringTheTimingPassSkipsItAndThenCloses)
{
    // The import counts as finished as soon as its editor is there, and the recording of the
    // preview video follows.
    Import({{.title = "First", .transitionSeconds = 30}}, false);
    const auto veil = WaitForDialog<PresentationCaptureProtectWindow>();
    ASSERT_TRUE(PumpUntil([&] { return !veil->GetChildFrames().IsEmpty(); }));
    // For the question about saving. No lets the window close without a dialog that asks for a
    // file name.
    dialogs.AnswerMessageBox(GUI::MessageBoxResult::No);
    PressKeys("Alt+F4");
    EXPECT_EQ(WaitForAnswers(), "未保存の編集内容があります。編集を保存しますか？");
    EXPECT_TRUE(PumpUntil([&] { return window->HasBeenClosed(); }));
    // The veil must go along with the main window, or it would stay behind on the screen.
    EXPECT_TRUE(veil->HasBeenClosed());
}

}
}
