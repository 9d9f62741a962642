#include "Ostrel/Speech/KanteloAPI.h"
#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialog.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

using ProjectFileTest = MainWindowTest;

// The lock does not tell one program's marks from another's.
bool isMarked(const Path& file)
{
    return !ProjectMark::Take(file);
}

TEST_F(ProjectFileTest, TheTitleAndTheRecentListFollowOpeningEditingAndSaving)
{
    EXPECT_EQ(window->GetText(), "Sprevik");
    const Path file = WriteProject("Talk");
    dialogs.ChooseFile(file.ToString());
    Click(*Find("openProjectButton"));
    WaitForAnswers();
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln");
    EXPECT_EQ(CurrentPreferences().GetLastQlnOpenDirPath(), folder.GetPath());

    Edit("saved ");
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln*");
    WaitUntilActive(*window);
    PressKeys("Ctrl+S");
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln");
    EXPECT_THAT(ReadFile(file.ToString()), HasSubstr("saved one"));

    const Path gone = WriteProject("Gone");
    window->OpenProject(gone);
    window->OpenProject(WriteProject("Third"));
    std::filesystem::remove(gone.c_str());
    ChooseFromMenu("file", "recent_projects");
    const auto items = Find<GUI::Frame>("MenuPanel:recent_projects")->GetMainWidget()->GetChildren();
    ASSERT_EQ(items.Count(), 3);
    EXPECT_FALSE(items[1]->IsEnable());
    Click(*items[2]);
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln");
}

TEST_F(ProjectFileTest, UnsavedChangesAreGivenUpOnlyOnAnOutrightNo)
{
    const Path file = OpenNewProject();
    Edit("kept ");
    for (const char* command : {"Exit", "OpenProject", "ImportPPTFile"}) {
        dialogs.AnswerMessageBox(Answer::Cancel);
        Run(command);
        EXPECT_EQ(WaitForAnswers(), "未保存の編集内容があります。編集を保存しますか？");
    }
    dialogs.AnswerMessageBox(Answer::Cancel);
    window->CloseButton();
    WaitForAnswers();
    // What a question that cannot be shown answers.
    dialogs.AnswerMessageBox(Answer::Other);
    Run("Exit");
    EXPECT_FALSE(window->HasBeenClosed());
    EXPECT_EQ(window->GetText(), "Sprevik - Talk.qln*");

    dialogs.AnswerMessageBox(Answer::Yes);
    dialogs.CancelFileDialog();
    Run("OpenProject");
    EXPECT_THAT(ReadFile(file.ToString()), HasSubstr("kept one"));

    Edit("lost ");
    dialogs.AnswerMessageBox(Answer::No);
    Run("Exit");
    EXPECT_TRUE(window->HasBeenClosed());
    EXPECT_THAT(ReadFile(file.ToString()), Not(HasSubstr("lost")));
}

TEST_F(ProjectFileTest, ACancelledFirstSaveKeepsTheWindowOpen)
{
    OpenNewProject();
    CurrentProject()->FilePath = {};
    window->UpdateTitle();
    EXPECT_EQ(window->GetText(), "Sprevik *");

    dialogs.AnswerMessageBox(Answer::Yes);
    dialogs.CancelFileDialog();
    Run("Exit");
    EXPECT_THAT(WaitForAnswers(), StartsWith("Talk"));
    EXPECT_FALSE(window->HasBeenClosed());
}

// A program may connect while the question is open. Yes then ends the speech program only when nobody else uses it, so
// that program's voice ends whole.
TEST_F(ProjectFileTest, AnsweringYesToEndTheSpeechProgramSparesAProgramThatConnectedMeanwhile)
{
    StartSpeech();
    const auto ours = GetApplication().SpeechController->GetClient();
    ASSERT_TRUE(ours->HasStartedKantelo());
    std::optional<Ostrel::Kantelo::KanteloAPI> other;
    std::shared_ptr<Ostrel::Kantelo::StreamResult> voice;
    const auto request = RequestForVoiceInFlight();
    dialogs.AnswerMessageBox(Answer::Yes, [&](const RectI&) { voice = other.emplace().SynthesizeAsync(request); });
    window->CloseButton();
    ASSERT_TRUE(PumpUntil([&] { return !window->IsCreated(); }));
    EXPECT_EQ(WaitForAnswers(), "自動起動したKANTELOを終了しますか？");

    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->GetState(), Ostrel::Kantelo::StreamResult::State::Running) << "the voice came too soon to tell";
    ExpectWholeVoice(*voice, *other, request);
}

TEST_F(ProjectFileTest, QuittingAsksToEndTheSpeechProgramOnlyWhenNoOtherProgramUsesIt)
{
    StartSpeech();
    const auto ours = GetApplication().SpeechController->GetClient();
    ASSERT_TRUE(ours->HasStartedKantelo());
    const auto quit = [&] {
        window->CloseButton();
        return PumpUntil([&] { return !window->IsCreated(); });
    };
    {
        Ostrel::Kantelo::KanteloAPI other;
        other.Connect();
        // A question would be one that has no answer.
        ASSERT_TRUE(quit());
        EXPECT_EQ(other.CountClients(), 2);
    }
    EXPECT_TRUE(Testing::WaitUntil([&] { return ours->CountClients() == 1; }));

    OpenWindow();
    dialogs.AnswerMessageBox(Answer::Yes);
    ASSERT_TRUE(quit());
    EXPECT_EQ(WaitForAnswers(), "自動起動したKANTELOを終了しますか？");
    EXPECT_FALSE(ours->HasStartedKantelo());

    // Once it has died there is nothing to end, and nothing is started again to ask.
    StartSpeech();
    OpenWindow();
    auto connection = Ostrel::Kantelo::Connection::Open(Ostrel::Kantelo::GetControlSocketPath()).value();
    connection.Send({}, std::chrono::seconds(10));
    const auto processId = connection.Receive(std::chrono::seconds(10)).payload.GetInt("pid", 0);
    Process::Run({.arguments = {"kill", "-KILL", String::Format("{}", processId)}});
    ASSERT_TRUE(WaitUntil([] { return !Ostrel::Kantelo::Connection::Open(Ostrel::Kantelo::GetControlSocketPath()); }));
    ASSERT_TRUE(quit());
    EXPECT_FALSE(Ostrel::Kantelo::Connection::Open(Ostrel::Kantelo::GetControlSocketPath()));
}

TEST_F(ProjectFileTest, AFileThatCannotBeOpenedLeavesTheProjectAndItsMark)
{
    const Path file = OpenNewProject();
    const auto openEditor = CurrentEditor();
    const Path elsewhere = WriteProject("Elsewhere");
    const auto otherProgram = ProjectMark::Take(elsewhere);
    const Path notJson = folder.Write("NotJson.qln", "{\"types\": [");
    const Path macroDeck = WriteDeck(folder / "Talk.pptm", {{.title = "a"}});
    const ProjectPtr withoutDeck = MakeProject({{{"one"}}});
    withoutDeck->PptFile = nullptr;
    const ProjectPtr overlong
        = MakeProject({{{String(MaxSlideScriptBytes / 2, 'a'), String(MaxSlideScriptBytes / 2, 'b')}}});
    overlong->Slides.front()->Scripts.front()->Text += "a";
    String wrongKind = SerializeProject(MakeProject({{{"one"}}})).ToJsonString();
    wrongKind.replace(wrongKind.find(R"("v":960.0)"), 9, R"("v":"not a float")");
    const auto damaged = [&](const Path& file, StringRef detail) {
        return "「" + file.ToString()
            + "」を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。\r\nfaile to read "
              "project file: "
            + String(detail);
    };
    const Path wrongKindFile = folder.Write("WrongKind.qln", wrongKind);
    // A wait beyond a float's range reads as an infinity, which the slide list showed as a duration of nonsense.
    const ProjectPtr endlessWait = MakeProject({{{"one", ""}}});
    endlessWait->BlankWaitTime = 12.375f;
    String endlessWaitText = SerializeProject(endlessWait).ToJsonString();
    endlessWaitText.replace(endlessWaitText.find(R"("v":12.375)"), 10, R"("v":-9.9e99)");
    const Path endlessWaitFile = folder.Write("EndlessWait.qln", endlessWaitText);
    const Path deepFile = folder.Write("Deep.qln", String(600, '['));
    const Path overlongFile = folder.Write("Overlong.qln", SerializeProject(overlong).ToJsonString());
    // Sound, but more script than a project may hold: not told as damage.
    const Path overfullFile = folder.Write(
        "Overfull.qln", SerializeProject(MakeProject(MakeSlidesOfScript(MaxProjectScriptBytes + 1))).ToJsonString());
    const Path hugeFile = folder / "Huge.qln";
    WriteHugeFile(hugeFile.ToString(), "{\"types\":[", MaxProjectFileBytes + 1);
    // Neither has a length to refuse before reading, and the pipe may never end.
    const Path device = folder / "Device.qln";
    std::filesystem::create_symlink("/dev/zero", device.c_str());
    const Path pipe = folder / "Pipe.qln";
    Process::Run({.arguments = {"mkfifo", pipe.ToString()}});
    const auto notAFile = [](const Path& file) {
        return "「" + file.ToString() + "」を開けません。通常のファイルではなく、デバイスやパイプです。";
    };

    const std::pair<Path, std::string> cases[]{
        {folder / "Missing.qln", "プロジェクトファイルが見つかりません。" + folder / "Missing.qln"},
        {elsewhere, "このプロジェクトファイルはすでに開かれています。" + folder / "Elsewhere.qln"},
        {notJson,
            "「" + notJson.ToString()
                + "」を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。\r\nfaile to "
                  "read project file: "},
        {macroDeck,
            "「" + macroDeck.ToString()
                + "」を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。プレゼンテーシ"
                  "ョンは、.pptx形式で保存すると"
                  "インポートできます。\r\n"},
        {wrongKindFile, damaged(wrongKindFile, "initialize Value is not number")},
        {endlessWaitFile, damaged(endlessWaitFile, "Value format is incorrect: number is not finite")},
        {deepFile, damaged(deepFile, "[Offset:513] The text nests deeper than 512 levels.")},
        {overlongFile, damaged(overlongFile, "slide 1 holds 1048577 bytes of script, more than 1048576")},
        {overfullFile,
            "「" + overfullFile.ToString()
                + "」を開けません。プロジェクト全体のセリフが長すぎます。"
                  "1つのプロジェクトのセリフは、すべてのスライドを合わせて16MB（日本語でおよそ560万文字）までです。"},
        {hugeFile, damaged(hugeFile, hugeFile.ToString() + " is longer than 1073741824 bytes")},
        {device, notAFile(device)},
        {pipe, notAFile(pipe)},
        {folder.Write("NoProject.qln", "[1]"), ""},
        {folder.Write("NoDeck.qln", SerializeProject(withoutDeck).ToJsonString()), ""},
    };
    for (const auto& [path, message] : cases) {
        dialogs.AnswerMessageBox();
        window->OpenProject(path);
        EXPECT_THAT(WaitForAnswers(), StartsWith(message));
        EXPECT_EQ(CurrentEditor(), openEditor) << path;
        EXPECT_TRUE(isMarked(file)) << path;
    }
    EXPECT_FALSE(isMarked(notJson));
    EXPECT_THAT(CurrentPreferences().RecentProjects(), ElementsAre(file));
}

// Under either name, from the menu of recent projects: after the question about the edits, the file is read again, and
// the window keeps its mark. Any other box would have no answer, and fail the test.
TEST_F(ProjectFileTest, TheOpenProjectIsOpenedAgainAfterTheQuestionAboutItsEdits)
{
    const Path file = OpenNewProject();
    std::filesystem::create_symlink(file.c_str(), folder / "Link.qln");
    for (const Path& name : {file, Path(folder / "Link.qln")}) {
        SCOPED_TRACE(name.ToString());
        CurrentPreferences().AddRecentProject(name);
        Edit("lost ");
        const auto openEditor = CurrentEditor();
        const auto openAgain = [&](Answer answer) {
            dialogs.AnswerMessageBox(answer);
            ChooseFromMenu("file", "recent_projects");
            Click(*Find<GUI::Frame>("MenuPanel:recent_projects")->GetMainWidget()->GetChildren()[0]);
            EXPECT_EQ(WaitForAnswers(), "未保存の編集内容があります。編集を保存しますか？");
        };
        openAgain(Answer::Cancel);
        ASSERT_EQ(CurrentEditor(), openEditor) << "Cancel leaves the project and its edits";
        EXPECT_THAT(GetLines(*CurrentProject()->Slides[0]), Contains(HasSubstr("lost")));
        EXPECT_EQ(window->GetText(), "Sprevik - " + file.GetFileName() + "*");
        openAgain(Answer::No);
        ASSERT_NE(CurrentEditor(), openEditor);
        EXPECT_THAT(GetLines(*CurrentProject()->Slides[0]), Not(Contains(HasSubstr("lost"))));
        EXPECT_EQ(window->GetText(), "Sprevik - " + name.GetFileName());
        EXPECT_TRUE(isMarked(file));
    }
}

// As the box about a missing presentation advises: the presentation put back, the project opened again from the menu
// shows its slides, which this home had no pictures of.
TEST_F(ProjectFileTest, AProjectWhoseDeckWasPutBackOpensAgainAndShowsItsSlides)
{
    CloseWindow();
    const String deck = WriteDeck(folder / "Red.pptx", std::vector<TestSlide>(2, {.moreShapes = RedSlide}));
    const ProjectPtr project = MakeProject({{{"あ"}}, {{"い"}}});
    project->PptFile = std::make_shared<PathInfo>(deck);
    project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
    const Path file = folder.Write("Red.qln", SerializeProject(project).ToJsonString());
    const Path away = folder / "Red.away";
    std::filesystem::rename(deck.c_str(), away.c_str());

    SprevikDriver::TurnOffPrompts();
    SprevikDriver program({file.ToString()});
    program.PassStartup();
    EXPECT_EQ(program.AnswerMessageBox(), "プロジェクトファイルを開く");
    std::filesystem::rename(away.c_str(), deck.c_str());
    program.Click("/MainWindow/MenuBar/file");
    program.Click("OpenProject");
    program.ChooseFile(file.ToString());
    EXPECT_TRUE(WaitUntil([&] { return program.ShowsRedSlides(); }, std::chrono::minutes(2)));
    program.SaveScreenshot(GetBuiltPath("../screenshots/program-deck-put-back.png"));
    EXPECT_EQ(program.Quit(), 0);

    const String logs = ReadProgramLogs();
    EXPECT_THAT(logs, HasSubstr("Message box: 対応するプレゼンテーションファイルが見つかりません。"));
    EXPECT_THAT(logs, Not(HasSubstr("すでに開かれています")));
}

// A deck path that names a device was digested at opening, on the window's thread, without end.
TEST_F(ProjectFileTest, AProjectWhoseDeckIsADeviceOrAPipeSaysSoAndTheWindowAnswers)
{
    CloseWindow();
    const Path pipe = folder / "Pipe.pptx";
    Process::Run({.arguments = {"mkfifo", pipe.ToString()}});
    SprevikDriver::TurnOffPrompts();
    for (const Path& other : {Path("/dev/zero"), pipe}) {
        SCOPED_TRACE(other.ToString());
        const ProjectPtr project = MakeProject({{{"あ"}}, {{"い"}}});
        project->PptFile = std::make_shared<PathInfo>(other.ToString());
        // Of another time than the device's, with the digest of other bytes: the opening would compare the bytes.
        project->PptSlideLastWriteTime = 1;
        project->PptSlideFileDigest = String(64, 'a');
        const Path file
            = folder.Write(other.GetFileNameWithoutExtension() + ".qln", SerializeProject(project).ToJsonString());

        SprevikDriver program({file.ToString()});
        program.PassStartup();
        // The box comes half a second after the project has opened; a busy machine takes some more.
        EXPECT_EQ(program.WaitForNativeDialog(std::chrono::seconds(20)), "プロジェクトファイルを開く");
        program.SaveScreenshot(
            GetBuiltPath(String::Format("../screenshots/program-deck-{}.png", other.GetFileNameWithoutExtension())));
        EXPECT_EQ(program.AnswerMessageBox(), "プロジェクトファイルを開く");
        program.Click("/MainWindow/MenuBar/file");
        program.WaitForWidget("OpenProject", {}, std::chrono::seconds(20));
        EXPECT_EQ(program.Quit(), 0);
        EXPECT_THAT(ReadProgramLogs(),
            HasSubstr("Message box: 「" + other.ToNativeString()
                + "」はプレゼンテーションファイルではありません。通常のファイルではなく、デバイスやパイプです。"));
    }
}

// Into another account, where neither the slide images nor the preview video of the project are: by `cp`, which gives
// the deck a new time, or `tar`, which keeps it in whole seconds. A deck copied so is the same deck; one that has
// really changed is offered for synchronisation, as ever.
TEST_F(ProjectFileTest, ACopiedDeckIsNoUpdateAndAChangedOneIs)
{
    namespace fs = std::filesystem;
    CurrentPreferences().Settings["LastImportSettings"]["SkipPreviewVideo"] = true;
    fs::create_directory(folder / "a");
    const std::string deck = WriteDeck(folder / "a/Red.pptx", std::vector<TestSlide>(2, {.moreShapes = RedSlide}));
    dialogs.ChooseFile(deck);
    Run("ImportPPTFile");
    WaitUntilActive(*WaitForDialog<ImportSettingDialog>());
    Click(*Find("importButton"));
    ASSERT_TRUE(PumpUntil([] { return CurrentEditor() != nullptr; }));
    // Where it came from, a preview video was recorded.
    CurrentProject()->ImportSetting->SkipPreviewVideo = false;
    CurrentProject()->EditVideoPptSlideTime = CurrentProject()->PptSlideLastWriteTime;
    dialogs.ChooseFile(folder / "a/Red.qln");
    Run("SaveProject");
    CloseWindow();
    GetApplication().SetProjectEditor(nullptr);

    const auto at = [&](const std::string& copy, const char* file) { return folder / (copy + "/" + file); };
    const auto deckTime = fs::last_write_time(deck);
    const std::pair<const char*, fs::file_time_type> copies[]{
        {"cp", deckTime + std::chrono::minutes(1)}, {"tar", std::chrono::floor<std::chrono::seconds>(deckTime)}};
    for (const auto& [name, time] : copies) {
        fs::create_directory(folder / name);
        for (const char* file : {"Red.qln", "Red.pptx"})
            fs::copy_file(at("a", file), at(name, file));
        fs::last_write_time(at(name, "Red.pptx"), time);
    }
    fs::remove_all(folder / "a");
    SprevikDriver::TurnOffPrompts();
    const auto open = [&](const std::string& copy) {
        fs::remove_all(GetProjectDataFolder().c_str());
        auto program = std::make_unique<SprevikDriver>(List<String>{at(copy, "Red.qln")});
        program->PassStartup();
        return program;
    };
    const auto isSyncLit
        = [](SprevikDriver& program) { return program.WaitForWidget("reloadPptButton")["IsToggled"].ToBool(); };

    for (const auto& [name, time] : copies) {
        SCOPED_TRACE(name);
        const auto program = open(name);
        EXPECT_TRUE(WaitUntil([&] { return program->ShowsRedSlides(); }, std::chrono::minutes(2)));
        program->Settle();
        const auto active = program->GetDesktop().GetActiveWindow();
        EXPECT_TRUE(active && !active->isNativeDialog) << (active ? active->title : "no active window");
        EXPECT_FALSE(isSyncLit(*program));
        program->SaveScreenshot(GetBuiltPath(String::Format("../screenshots/program-deck-copied-by-{}.png", name)));
        EXPECT_EQ(program->Quit(), 0);
    }
    constexpr char UpdateQuestion[] = "Message box: プレゼンテーションファイルに更新があります。";
    EXPECT_THAT(ReadProgramLogs(), AllOf(Not(HasSubstr(UpdateQuestion)), Not(HasSubstr("プレビュー用動画"))));

    WriteDeck(at("cp", "Red.pptx"), {{.moreShapes = RedSlide}, {.title = "変更", .moreShapes = RedSlide}});
    const auto program = open("cp");
    EXPECT_EQ(program->AnswerMessageBox(Answer::No), "プレゼンテーションファイルと同期");
    EXPECT_TRUE(isSyncLit(*program));
    EXPECT_EQ(program->Quit(), 0);
    EXPECT_THAT(ReadProgramLogs(), HasSubstr(UpdateQuestion));
}

// A copy of the project keeps its identifier, and so its data folder, into which the copy draws its deck's pictures,
// at its opening and when it is synchronised with an edited deck, while the original is open. The original is looked
// at once the copy's window has gone, since the two windows lie over each other.
TEST_F(ProjectFileTest, TwoCopiesOpenAtOnceEachShowTheirOwnDecksPictures)
{
    CurrentPreferences().Settings["LastImportSettings"]["SkipPreviewVideo"] = true;
    const std::string deck = WriteDeck(folder / "Red.pptx", {{.title = "一"}, {.title = "二", .moreShapes = RedSlide}});
    dialogs.ChooseFile(deck);
    Run("ImportPPTFile");
    WaitUntilActive(*WaitForDialog<ImportSettingDialog>());
    Click(*Find("importButton"));
    ASSERT_TRUE(PumpUntil([] { return CurrentEditor() != nullptr; }));
    const Path original = folder / "Red.qln";
    dialogs.ChooseFile(original.ToString());
    Run("SaveProject");
    const std::string other = WriteDeck(folder / "Other.pptx", {{.title = "一"}, {.title = "二"}});
    CurrentEditor()->UpdatePPTFile(other);
    const Path copy = folder / "Copy.qln";
    dialogs.ChooseFile(copy.ToString());
    Run("SaveProjectAs");
    CloseWindow();
    GetApplication().SetProjectEditor(nullptr);

    const auto showsRed = [](SprevikDriver& program, bool isRed) {
        return WaitUntil(
            [&] { return (program.MeasureRed("SlideViewPanel") > 0.1) == isRed; }, std::chrono::minutes(1));
    };
    const auto goToSlide = [](SprevikDriver& program, const char* command) {
        program.Click("/MainWindow/MenuBar/edit");
        program.Click(command);
    };
    SprevikDriver::TurnOffPrompts();
    SprevikDriver first({original.ToString()});
    first.PassStartup();
    EXPECT_TRUE(showsRed(first, false)) << "its first slide";
    {
        // It draws its deck's pictures at once, then offers to take over its deck's slides.
        SprevikDriver second({copy.ToString()});
        second.PassStartup();
        EXPECT_EQ(second.AnswerMessageBox(Answer::No), "プレゼンテーションファイルと同期");
        goToSlide(second, "NextSlide");
        EXPECT_TRUE(showsRed(second, false)) << "its second slide";

        WriteDeck(other, {{.title = "一", .moreShapes = RedSlide}, {.title = "二", .moreShapes = RedSlide}});
        goToSlide(second, "SyncPPTX");
        EXPECT_EQ(second.AnswerMessageBox(Answer::Yes), "プレゼンテーションファイルと同期");
        EXPECT_TRUE(showsRed(second, true)) << "its second slide, of the edited deck";
        second.SaveScreenshot(GetBuiltPath("../screenshots/program-copy-synced.png"));
        EXPECT_EQ(second.Quit(), 0);
    }
    goToSlide(first, "NextSlide");
    EXPECT_TRUE(showsRed(first, true)) << "its second slide";
    goToSlide(first, "PreviousSlide");
    EXPECT_TRUE(showsRed(first, false)) << "its first slide, which the copy's deck has red";
    first.SaveScreenshot(GetBuiltPath("../screenshots/program-original-beside-synced-copy.png"));
    EXPECT_EQ(first.Quit(), 0);
}

TEST_F(ProjectFileTest, AProjectThatIsGivenUpEndsEvenWhileItPlays)
{
    OpenNewProject({{{"[100秒]", "one"}}});
    Edit("[1秒]");
    Run("PlayAll");
    const std::weak_ptr<ProjectEditor> previous = CurrentEditor();
    window->OpenProject(WriteProject("Next"));
    EXPECT_TRUE(PumpUntil([&] { return previous.expired(); }));
}

TEST_F(ProjectFileTest, ASecondProgramRefusesTheOpenProjectAndShowsItsStartPage)
{
    const Path file = OpenNewProject();
    SprevikDriver::TurnOffPrompts();
    SprevikDriver second({file.ToString()});
    EXPECT_EQ(second.AnswerMessageBox(), "Sprevik");
    second.WaitForWidget("openProjectButton");
    EXPECT_EQ(second.Quit(Answer::Yes), 0);
}

TEST_F(ProjectFileTest, TheMarkMovesOnlyWithASuccessfulSaveAndEndsWithTheProject)
{
    const Path file = OpenNewProject();
    const Path elsewhere = folder / "Elsewhere.qln";
    const auto otherProgram = ProjectMark::Take(elsewhere);
    for (const Path& refused : {elsewhere, Path("/proc/Unwritable.qln")}) {
        dialogs.ChooseFile(refused.ToString());
        dialogs.AnswerMessageBox();
        Run("SaveProjectAs");
        EXPECT_FALSE(dialogs.HasAnswersLeft());
        EXPECT_EQ(CurrentProject()->FilePath, file);
        EXPECT_TRUE(isMarked(file));
    }
    EXPECT_FALSE(isMarked("/proc/Unwritable.qln"));

    dialogs.ChooseFile(folder / "Copy");
    Run("SaveProjectAs");
    EXPECT_EQ(window->GetText(), "Sprevik - Copy.qln");
    EXPECT_TRUE(isMarked(folder / "Copy.qln"));
    EXPECT_FALSE(isMarked(file));

    GetApplication().SetProjectEditor(nullptr);
    EXPECT_FALSE(isMarked(folder / "Copy.qln"));
}

// A program started otherwise, as under su, a bare ssh or with another temporary folder, is told as well that the
// project is open here, and neither saves over the other's work.
TEST(ProjectMarkTest, EveryProgramOfTheUserFindsTheMark)
{
    const TemporaryFolder folder;
    const Path file = folder / "Talk.qln";
    const Path otherTemporary = folder / "other temporary";
    FileSystem::CreateDirectories(otherTemporary);
    const auto mark = ProjectMark::Take(file);
    ASSERT_TRUE(mark);
    const struct {
        const char* name;
        std::function<bool()> start;
    } programs[] = {
        {"without a runtime folder", [] { return unsetenv("XDG_RUNTIME_DIR") == 0; }},
        {"with another temporary folder and no runtime folder",
            [&] { return unsetenv("XDG_RUNTIME_DIR") == 0 && setenv("TMPDIR", otherTemporary.c_str(), true) == 0; }},
        {"with another runtime folder", [&] { return setenv("XDG_RUNTIME_DIR", otherTemporary.c_str(), true) == 0; }},
    };
    for (const auto& [name, start] : programs) {
        Testing::ChildProcess other([&] {
            if (!start())
                return 2;
            return ProjectMark::Take(file) ? 1 : 0;
        });
        EXPECT_EQ(other.Wait(), 0) << name;
    }
}

// A mark is left by each project that was ever opened, so the marks that no program holds go as another is taken.
// Programs that open and close projects all the while never both hold one of them.
TEST(ProjectMarkTest, OnlyTheMarksOfOpenProjectsStayAndEachIsHeldByOneProgram)
{
    const TemporaryFolder folder;
    const auto countMarks = [] {
        return std::distance(std::filesystem::directory_iterator(GetOpenProjectsFolder().c_str()),
            std::filesystem::directory_iterator());
    };
    const auto held = ProjectMark::Take(folder / "Held.qln");
    for (int number = 0; number < 20; ++number)
        ASSERT_TRUE(ProjectMark::Take(folder / String::Format("Closed {}.qln", number)));
    const auto last = ProjectMark::Take(folder / "Last.qln");
    ASSERT_TRUE(held && last);
    EXPECT_EQ(countMarks(), 2);

    // Each program marks the shared project in turn with projects of its own, whose marks it lets go and removes,
    // and says so by a folder that only one program can make at a time.
    const Path shared = folder / "Shared.qln", holder = folder / "holder";
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (int program = 0; program < 4; ++program) {
        programs.push_back(std::make_unique<ChildProcess>([&, program] {
            for (int round = 0; round < 1000; ++round) {
                ProjectMark::Take(folder / String::Format("Own {} {}.qln", program, round % 3));
                if (const auto mark = ProjectMark::Take(shared)) {
                    if (!std::filesystem::create_directory(holder.c_str()))
                        return 1;
                    std::filesystem::remove(holder.c_str());
                }
            }
            return 0;
        }));
    }
    for (const auto& program : programs)
        EXPECT_EQ(program->Wait(), 0) << "two programs held the mark of one project";
}

}
}
