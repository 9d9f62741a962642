#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "Tests/Support/Views/GuidePage.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <iostream>
#include <map>
#include <thread>

using namespace Quillon;
using namespace Zorlin;
using namespace std::chrono_literals;
using Property::Value;
using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using Testing::SprevikDriver;

namespace {

// The dialogs as the main window's commands open them.
class RealProgramTest : public testing::Test {
protected:
    RealProgramTest() { SprevikDriver::TurnOffPrompts(); }

    void start(List<String> arguments = {})
    {
        program.emplace(std::move(arguments));
        program->PassStartup();
    }

    void quit()
    {
        EXPECT_EQ(program->Quit(), 0);
        program.reset();
    }

    // One slide with two lines of text, and without a preview video.
    void startWithImport()
    {
        Preferences preferences;
        preferences.Load();
        preferences.Settings["LastImportSettings"]["SkipPreviewVideo"] = true;
        preferences.Save();
        start({Testing::WriteDeck(folder / "Talk.pptx", {{.title = "あ", .body = {"い"}}})});
        program->WaitForWidget("importButton", {}, 3min);
        program->Click("importButton");
        program->WaitForWidget(ScriptEditor);
    }

    // The same slide, spoken by a narrator that is not on offer unless named.
    String writeProject(StringRef narrator = OldNarrator) const
    {
        const String deck = Testing::WriteDeck(folder / "Talk.pptx", {{.title = "あ"}});
        const ProjectPtr project = Testing::MakeProject({{{"あ", "い"}}});
        project->PptFile = std::make_shared<PathInfo>(deck);
        project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
        for (const auto& script : project->Slides[0]->Scripts)
            script->SetNarratorName(narrator);
        Testing::WriteSlideImages(*project);
        return folder.Write("Talk.qln", SerializeProject(project).ToJsonString());
    }

    void openDialog(StringRef menu, StringRef command, StringRef dialog)
    {
        program->Click("/MainWindow/MenuBar/" + menu);
        program->Click(command);
        program->WaitForWidget(dialog);
    }

    void closeDialog(StringRef dialog)
    {
        program->Settle();
        program->SaveScreenshot(Testing::GetBuiltPath(String::Format("../screenshots/program-{}.png", dialog)));
        program->CloseFrame(dialog);
        program->WaitUntilGone(dialog);
    }

    // For the keys, which go to the main window once it is active again.
    void returnToEditor() { program->Click(ScriptEditor); }

    String textOf(StringRef path) { return program->WaitForWidget(path)["Text"].AsString(); }

    Vector2I rowCenter(StringRef list, int row)
    {
        return program->At(list, program->WaitForWidget(list)["RowRects"][row].ToRectF().Center());
    }

    void clickRowButton(StringRef row)
    {
        program->Click(program->At(row, {program->WaitForWidget(row)["Size"].ToSizeF().width - 35, 15}));
    }

    static constexpr const char* ScriptEditor = "scriptEditor";
    static constexpr const char* OldNarrator = "Nobody";
    Preferences defaultPreferences;
    const ModelEnvironment modelEnvironment{defaultPreferences};
    Testing::TemporaryFolder folder;
    std::optional<SprevikDriver> program;
};

// The largest amount of memory that the program has held so far.
std::size_t getPeakBytes(int processId)
{
    const String status = FileSystem::ReadAllBytes(String::Format("/proc/{}/status", processId));
    const std::size_t line = status.find("VmHWM:");
    return line == String::npos ? 0 : std::stoull(status.substr(line + 6)) * 1024;
}

}

// This home's data folder has nothing of the project, as under another account, on another machine or after the
// uninstaller has removed it as a cache.
TEST_F(RealProgramTest, AProjectFromElsewhereShowsItsSlidesWithoutAClick)
{
    const String deck = Testing::WriteDeck(
        folder / "Red.pptx", std::vector<Testing::TestSlide>(2, {.moreShapes = Testing::RedSlide}));
    const ProjectPtr project = Testing::MakeProject({{{"あ"}}, {{"い"}}});
    project->PptFile = std::make_shared<PathInfo>(deck);
    project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
    // Where it came from, it once had a preview video.
    project->EditVideoPptSlideTime = 1;
    start({folder.Write("Red.qln", SerializeProject(project).ToJsonString())});

    EXPECT_TRUE(Testing::WaitUntil([&] { return program->ShowsRedSlides(); }, 2min));
    program->SaveScreenshot(Testing::GetBuiltPath("../screenshots/program-project-from-elsewhere.png"));
    const auto active = program->GetDesktop().GetActiveWindow();
    EXPECT_TRUE(active && !active->isNativeDialog) << (active ? active->title : "no active window");
    quit();
}

TEST_F(RealProgramTest, ASpeechProgramThatMisbehavesIsToldOfAndCostsLittleMemory)
{
    constexpr std::size_t MemoryLimit = 1'500'000'000;
    // The stand-in's voice would outgrow any memory in seconds, holds samples that are no numbers, or never comes.
    const std::map<String, bool> isTold = {{"endless", true}, {"nan", false}, {"mute", true}};
    for (const auto& [misbehaviour, told] : isTold) {
        SCOPED_TRACE(misbehaviour);
        Testing::InstallSpeechProgram(
            String::Format("exec '{}' {}", Testing::GetBuiltPath("StandInSpeech"), misbehaviour));
        start({writeProject(Testing::FallbackNarrator)});
        program->Click(ScriptEditor);
        program->PressKeys("Ctrl+P");
        const auto isAsking = [&] {
            const auto active = program->GetDesktop().GetActiveWindow();
            return active && active->isNativeDialog;
        };
        // A voice of one second has long played when nothing has been said after five.
        ASSERT_EQ(Testing::WaitUntil(isAsking, told ? 1min : 5s), told);
        program->SaveScreenshot(Testing::GetBuiltPath("../screenshots/speech-" + misbehaviour + ".png"));
        const std::size_t peak = getPeakBytes(program->GetProcess().GetId());
        RecordProperty("peak-bytes-" + misbehaviour, std::to_string(peak));
        EXPECT_LT(peak, MemoryLimit);
        if (told) {
            EXPECT_EQ(program->AnswerMessageBox(), "Sprevik");
        }
        program->WaitForWidget(ScriptEditor);
        quit();
    }
}

// A slide may hold a mebibyte of script; shown and predicted, it takes memory in proportion to its text and readings.
// Compared with the same program on a project of two short lines, at its peak: the memory that a process holds stays
// with it once it is had.
TEST_F(RealProgramTest, AMebibyteOfScriptTakesMemoryInProportion)
{
    const auto peakWith = [&](const String& file) {
        start({file});
        program->WaitForWidget(ScriptEditor);
        // Each line has its readings and timings.
        EXPECT_TRUE(Testing::WaitUntil(
            [&] {
                const Value predicted = program->WaitForWidget(ScriptEditor)["Predicted"];
                return std::ranges::all_of(predicted.AsArray(), &Value::ToBool);
            },
            5min));
        program->Click(ScriptEditor);
        program->PressKeys("Ctrl+End");
        program->Settle();
        const std::size_t peak = getPeakBytes(program->GetProcess().GetId());
        quit();
        return peak;
    };
    const std::size_t small = peakWith(writeProject());

    constexpr int LineCount = 3'300;
    std::string line;
    while (line.size() + sizeof "あ" - 1 <= MaxSlideScriptBytes / LineCount)
        line += "あ";
    const String deck = Testing::WriteDeck(folder / "Long.pptx", {{.title = "あ"}});
    const ProjectPtr project = Testing::MakeProject({{std::vector<std::string>(LineCount, line)}});
    project->PptFile = std::make_shared<PathInfo>(deck);
    project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
    Testing::WriteSlideImages(*project);
    const std::size_t large = peakWith(folder.Write("Long.qln", SerializeProject(project).ToJsonString()));

    // Saved, a project holds each block's readings, which go with each of its requests to the speech program.
    for (const auto& script : project->Slides[0]->Scripts) {
        for (int start = 0; std::cmp_less(start, script->Text.size()); start += sizeof "ああ" - 1) {
            auto& token = script->EditTokenList.Add();
            token.Text = script->Text.substr(start, sizeof "ああ" - 1);
            token.ByteRange = {start, start + static_cast<int>(token.Text.size())};
            token.SetReading(token.Text.size() == sizeof "あ" - 1 ? "ア" : "アア");
            token.IsReadingEdited = false;
        }
    }
    const std::size_t saved = peakWith(folder.Write("Saved.qln", SerializeProject(project).ToJsonString()));

    RecordProperty("peak-bytes-small", std::to_string(small));
    RecordProperty("peak-bytes-large", std::to_string(large));
    RecordProperty("peak-bytes-saved", std::to_string(saved));
    // It took 1.5 GB more when each prediction was kept twice in its value form, 230 MB more when each character of
    // the laid out text had its own glyphs and each mora and phoneme its own text, 130 MB more as three token lists for
    // each of the 350,000 moras, and 55 MB more while the edits were a token list of some 250 bytes for each word of
    // two moras. What it holds now is some 95 bytes for each such word, for both predictions held flat and once, some
    // 16 for its edits, most of which are read from the prediction, and 12 bytes for each character laid out: some
    // 25 MB, which a small project's own peak at the start leaves unseen. Saved, a project took 1.4 GB more while each
    // block's request waited with its edits as a value tree, 750 MB more while the file was read as one such tree, and
    // 130 MB more while its edits were read as token lists; it takes some 60 MB more now, its 44 MB of text held while
    // the project is built from it.
    // Under the address sanitizer, its shadow and quarantine take some 450 MB more, and 850 MB more for the saved one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr std::size_t MemoryLimit = 640 << 20;
    constexpr std::size_t SavedMemoryLimit = 1500 << 20;
#else
    constexpr std::size_t MemoryLimit = 40 << 20;
    constexpr std::size_t SavedMemoryLimit = 100 << 20;
#endif
    EXPECT_LT(large, small + MemoryLimit);
    EXPECT_LT(saved, small + SavedMemoryLimit);
}

// Slides each within their own bound may hold more together than the editor keeps in memory for a project.
TEST_F(RealProgramTest, MoreScriptThanAProjectMayHoldIsRefusedInAFileAndWhereItIsTyped)
{
    const auto write = [&](StringRef name, std::size_t bytes) {
        std::vector<Testing::MadeSlide> slides{{{"あ"}}};
        std::ranges::copy(Testing::MakeSlidesOfScript(bytes - (sizeof "あ" - 1)), std::back_inserter(slides));
        std::vector<Testing::TestSlide> deckSlides(slides.size(), {.title = "あ"});
        const String deck = Testing::WriteDeck(folder / "Long.pptx", deckSlides);
        const ProjectPtr project = Testing::MakeProject(slides);
        project->PptFile = std::make_shared<PathInfo>(deck);
        project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
        Testing::WriteSlideImages(*project);
        return folder.Write(name, SerializeProject(project).ToJsonString());
    };

    const String over = write("Over.qln", MaxProjectScriptBytes + 1);
    const String stored = FileSystem::ReadAllBytes(over);
    program.emplace(List<String>{over});
    program->AnswerMessageBox();
    program->PassStartup();
    EXPECT_THAT(Testing::ReadProgramLogs(),
        AllOf(HasSubstr("「" + over
                  + "」を開けません。プロジェクト全体のセリフが長すぎます。1つのプロジェクトのセリフは、すべてのスライ"
                    "ドを合わせて16MB（日本語でおよそ560万文字）までです。"),
            Not(HasSubstr("ファイルが壊れているか"))));
    EXPECT_TRUE(FileSystem::ReadAllBytes(over) == stored);
    quit();

    start({write("Full.qln", MaxProjectScriptBytes)});
    program->Click(ScriptEditor);
    program->PressKeys("End");
    program->Type("a");
    program->AnswerMessageBox();
    EXPECT_THAT(Testing::ReadProgramLogs(), HasSubstr("プロジェクト全体のセリフが長くなりすぎるため"));
    EXPECT_EQ(program->WaitForWidget(ScriptEditor)["Lines"][0], "あ");
    quit();
}

// The answers to the start's prompts, the preferences and the keys are on the disk once given, so a kill loses none.
// A synchronisation and a preview recording copy the deck whole into the working folder first; a sparse file gives a
// deck of many gigabytes.
TEST_F(RealProgramTest, ACancelStopsTheCopyOfAHugeDeckAtOnceAndWhatAKilledCopyLeftIsGoneAfterTheNextStart)
{
    const String project = writeProject();
    // Of the time that the project knows, so that the opening asks nothing.
    const std::string deck = folder / "Talk.pptx";
    const auto time = std::filesystem::last_write_time(deck);
    Testing::WriteHugeFile(deck, "PK", std::uint64_t{20} << 30);
    std::filesystem::last_write_time(deck, time);
    start({project});
    const Path working = GetWorkingFolder();
    const auto copiedBytes = [&] { return Testing::CountFolderBytes(working.ToString()); };
    constexpr std::uint64_t WellUnderway = std::uint64_t{1} << 30;
    const auto syncUntilWellUnderway = [&] {
        program->Click("/MainWindow/MenuBar/edit");
        program->Click("SyncPPTX");
        program->AnswerMessageBox(GUI::MessageBoxResult::Yes);
        ASSERT_TRUE(Testing::WaitUntil([&] { return copiedBytes() > WellUnderway; }, 2min));
    };

    syncUntilWellUnderway();
    const auto canceled = std::chrono::steady_clock::now();
    program->Click("cancelButton");
    EXPECT_TRUE(Testing::WaitUntil([&] { return copiedBytes() == 0; }, 10s));
    const auto stopped = std::chrono::steady_clock::now() - canceled;
    EXPECT_LT(stopped, 1s) << "from before the click";
    std::cout << "gone " << std::chrono::duration<double>(stopped).count() << " s after the Cancel\n";
    program->AnswerMessageBox();
    EXPECT_THAT(Testing::ReadProgramLogs(), HasSubstr("同期処理が中止されました"));

    // The preview recording copies the deck too, before its show starts.
    program->Click("/MainWindow/MenuBar/edit");
    program->Click("CapturePptSlide");
    ASSERT_TRUE(Testing::WaitUntil([&] { return copiedBytes() > WellUnderway; }, 2min));
    const auto skipped = std::chrono::steady_clock::now();
    program->Click("cancelButton");
    EXPECT_TRUE(Testing::WaitUntil([&] { return copiedBytes() == 0; }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - skipped, 1s) << "from before the click";
    program->AnswerMessageBox();
    EXPECT_THAT(Testing::ReadProgramLogs(), HasSubstr("プレゼンテーションの録画をスキップしました"));

    syncUntilWellUnderway();
    program->GetProcess().Kill();
    program.reset();
    EXPECT_GT(copiedBytes(), WellUnderway) << "what the killed copy left";
    start({project});
    EXPECT_EQ(copiedBytes(), 0u);
    quit();
}

// Two copies of a project, with decks of one file name, open at once. Clicks go to the window on top, the last opened.
TEST_F(RealProgramTest, APreviewRecordingOrASkippedOneInACopyLeavesTheVideoOfTheCopyOpenBeside)
{
    const ProjectPtr project = Testing::MakeProject({{{"[1秒]"}}});
    List<String> files;
    for (const char* copy : {"A", "B"}) {
        FileSystem::CreateDirectories(folder / copy);
        const String deck = Testing::WriteDeck(folder / (String(copy) + "/Talk.pptx"), {{.title = copy}});
        project->PptFile = std::make_shared<PathInfo>(deck);
        project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
        files.Add(folder.Write(String(copy) + "/Talk.qln", SerializeProject(project).ToJsonString()));
    }
    Testing::WriteSlideImages(*project);
    const Path data = GetProjectDataFolder() / project->ProjectGUID;
    const auto videos = [&] {
        std::map<std::string, String> found;
        for (const Path& file : FileSystem::GetFiles(data, /*recursive=*/true)) {
            if (!file.ToString().Contains("/Slides/"))
                found[file.ToString()] = FileSystem::ReadAllBytes(file);
        }
        return found;
    };
    const auto record = [&](SprevikDriver& copy, bool skips) {
        copy.Click("/MainWindow/MenuBar/edit");
        copy.Click("CapturePptSlide");
        copy.WaitForWidget("PresentationCaptureProgressWindow", {}, 2min);
        if (skips) {
            copy.Click("cancelButton");
            copy.AnswerMessageBox();
        }
        copy.WaitUntilGone("PresentationCaptureProgressWindow", 3min);
    };

    SprevikDriver b({files[1]});
    b.PassStartup();
    record(b, false);
    const auto ofB = videos();
    ASSERT_EQ(ofB.size(), 4u) << "video, log, record and the mark of its use";

    SprevikDriver a({files[0]});
    a.PassStartup();
    record(a, false);
    const auto ofBoth = videos();
    EXPECT_EQ(ofBoth.size(), 8u);
    for (const auto& [file, bytes] : ofB)
        EXPECT_EQ(ofBoth.at(file), bytes) << file;
    record(a, true);
    EXPECT_EQ(videos(), ofBoth);
    a.SaveScreenshot(Testing::GetBuiltPath("../screenshots/program-copy-beside-copy.png"));
    EXPECT_EQ(a.Quit(), 0);
    EXPECT_EQ(b.Quit(), 0);
}

TEST_F(RealProgramTest, PromptsAndPreferencesOutliveAKill)
{
    Preferences initial;
    initial.Load();
    initial.SetIsDontShowKanteloWarning(false);
    initial.Save();
    start(); // Passes the notice about the speech program with its 次回から表示しない ticked.
    openDialog("help", "StartGuide", "GuideWindow");
    program->Click("showGuideAtStart");
    openDialog("file", "Preferences", "PreferencesDialog");
    program->Click("slideEndBox");
    program->PressKeys("Ctrl+A");
    program->Type("3.5");
    closeDialog("PreferencesDialog");
    openDialog("file", "KeyShortcuts", "KeyMapDialog");
    program->Click("key:OpenProject");
    program->PressKeys("F9");
    closeDialog("KeyMapDialog");
    const auto isStored = [] {
        Preferences saved;
        saved.Load();
        const Path keys = GetKeySettingFilePath();
        return saved.GetIsDontShowKanteloWarning() && saved.GetIsShowGuideAtStart()
            && saved.GetDefaultSlideEndMargin() == 3.5f && FileSystem::IsFile(keys)
            && Value::ParseToml(FileSystem::ReadAllBytes(keys))["OpenProject"] == "F9";
    };
    EXPECT_TRUE(Testing::WaitUntil(isStored, 10s));
    program->GetProcess().Kill();
    program.reset();
    EXPECT_TRUE(isStored());
}

// A slide number that the file writes as 1.00000001 is no whole number, though its float is 1: the project is
// refused with the box for a damaged file, which stays as it was.
// The project information's change of deck reads the new deck on the window's thread. A transition sound of a few
// kilobytes that decodes to hours is judged there by its headers alone, so the window answers at once.
TEST_F(RealProgramTest, ADeckWhoseSoundsDecodeToHoursIsTakenInTheProjectInformationWithoutAWait)
{
    const String project = writeProject();
    const std::string hours = folder / "hours.wav";
    Testing::RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav", hours);
    const std::string sound = Testing::ReadFile(hours);
    const String other = Testing::WriteDeck(folder / "Other.pptx",
        std::vector<Testing::TestSlide>(2, {.transitionSound = sound, .moreShapes = Testing::RedSlide}));
    start({project});
    openDialog("edit", "ProjectInfo", "ProjectInfoDialog");
    program->Click("changeButton");
    program->AnswerMessageBox();
    program->ChooseFile(other);
    const auto chosen = std::chrono::steady_clock::now();
    program->WaitUntilGone("ProjectInfoDialog");
    program->WaitForWidget(ScriptEditor);
    EXPECT_LT(std::chrono::steady_clock::now() - chosen, 5s);
    // The synchronisation with the new deck draws its slides, and then the program may end.
    EXPECT_TRUE(Testing::WaitUntil([&] { return program->ShowsRedSlides(); }, 2min));
    quit();
}

TEST_F(RealProgramTest, ANearlyWholeSlideNumberIsRefusedAndTheFileKept)
{
    const String file = writeProject();
    Value document = ReadProjectFile(file);
    constexpr StringRef Mark = "slide number here";
    for (auto& [number, entry] : document["objects"].AsObject()) {
        if (document["types"][entry["t"].ToInt64()] == "PptSlide")
            document["objects"][String::Format("{}", entry["m"]["SlideNumber"].ToInt64())]["v"] = Mark;
    }
    const String damaged = document.ToJsonString().Replace(String::Format("\"{}\"", Mark), "1.00000001");
    FileSystem::WriteAtomically(file, damaged);

    // The box comes before the window has shown.
    program.emplace(List<String>{file});
    program->AnswerMessageBox();
    program->PassStartup();
    EXPECT_THAT(Testing::ReadProgramLogs(),
        HasSubstr("を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。"));
    EXPECT_EQ(FileSystem::ReadAllBytes(file), damaged);
    quit();
}

// The guide hides instead of closing; once its box has been unticked and はじめる pressed, the window takes its keys.
TEST_F(RealProgramTest, AfterTheGuideWithItsBoxUntickedTheWindowTakesItsShortcuts)
{
    start();
    openDialog("help", "StartGuide", "GuideWindow");
    std::optional<Vector2I> button;
    const auto findButton = [&] {
        const RectI guide = program->Inspect("GuideWindow")["ScreenBounds"].ToRectF().As<int>();
        if (const auto found = Testing::FindGuideStartButton(*program->GetDesktop().Capture(guide)))
            button = Vector2I{guide.x, guide.y} + *found;
        return button.has_value();
    };
    ASSERT_TRUE(Testing::WaitUntil(findButton, 1min));
    program->Click("showGuideAtStart");
    program->Click(*button);
    program->WaitForWidget("GuideWindow", [](const Value& guide) { return !guide["IsVisible"].ToBool(); });
    program->PressKeys("Ctrl+N");
    EXPECT_NE(program->WaitForNativeDialog(), "");
    program->CancelFileDialog();
    quit();
}

TEST_F(RealProgramTest, APreferenceAndAKeyTakeEffectAndSurviveARestart)
{
    start();
    openDialog("file", "Preferences", "PreferencesDialog");
    program->Click("slideStartBox");
    program->PressKeys("Ctrl+A");
    program->Type("2.5");
    closeDialog("PreferencesDialog");

    openDialog("file", "KeyShortcuts", "KeyMapDialog");
    program->Click("key:OpenProject");
    program->PressKeys("Ctrl+S");
    program->WaitForWidget("warningPanel");
    program->PressKeys("F9");
    closeDialog("KeyMapDialog");
    program->Click(program->At(SprevikDriver::MainWindow, {20, 100}));
    program->PressKeys("F9");
    program->CancelFileDialog();
    quit();

    startWithImport();
    EXPECT_EQ(program->WaitForWidget(ScriptEditor)["Lines"][0], "[2.5秒]");

    // The shipped file of defaults agrees with the main window's own.
    openDialog("file", "KeyShortcuts", "KeyMapDialog");
    const Value defaults
        = Value::ParseToml(FileSystem::ReadAllBytes(GetAppSettingsFolder() / "default_key_settings.qks"));
    for (const auto& [binding, command] : defaultPreferences.ShortcutCommands)
        EXPECT_EQ(textOf("key:" + binding), binding == "OpenProject" ? "F9" : defaults[binding]) << binding;
    closeDialog("KeyMapDialog");
    returnToEditor();
    program->PressKeys("F9");
    program->WaitForNativeDialog();
}

TEST_F(RealProgramTest, LoadedKeysReachTheMainWindow)
{
    const auto chooseFromKeyMenu = [&](StringRef item) {
        program->Click("save_and_load");
        program->Click(item);
    };
    const auto load = [&](const String& file) {
        chooseFromKeyMenu("KeyMapLoad");
        program->ChooseFile(file);
        program->AnswerMessageBox(GUI::MessageBoxResult::Yes);
    };
    const auto waitForKey = [&](StringRef key) {
        program->WaitForWidget("key:Version", [&](const Value& field) { return field["Text"] == key; });
    };

    start();
    openDialog("file", "KeyShortcuts", "KeyMapDialog");
    load(folder.Write("given.qks", "Version = 'F8'"));
    waitForKey("F8");
    chooseFromKeyMenu("KeyMapSave");
    program->ChooseFile(folder / "saved.qks");
    chooseFromKeyMenu("KeyMapDefault");
    program->AnswerMessageBox(GUI::MessageBoxResult::Yes);
    waitForKey("");
    load(folder / "saved.qks");
    load(folder.Write("damaged.qks", "Version = 'F7'\n["));
    EXPECT_EQ(program->AnswerMessageBox(), "Sprevik");
    closeDialog("KeyMapDialog");

    program->Click(program->At(SprevikDriver::MainWindow, {20, 100}));
    program->PressKeys("F8");
    program->WaitForWidget("VersionDialog");
}

TEST_F(RealProgramTest, BulkAssignmentsAreUndoneInOneStepEachAndARecordingIsReported)
{
    const String file = writeProject();
    start({file});
    openDialog("edit", "BulkOperations", "BulkOperationDialog");
    program->Click("allSelectButton");

    program->Click(program->At("assignNarratorRow", {20, 15}));
    program->Click(program->At("narBox:Popup", {60, 12}));
    clickRowButton("assignNarratorRow");

    program->Click(program->At("assignSeRow", {20, 15}));
    const String picker = "/MainWindow/BulkOperationDialog/AudioSelectPopup/content/libList/listBox";
    // Down through the last category and the shipped folder to one of its sounds.
    for (const int index : {2, 0, 1})
        program->DoubleClick(rowCenter(picker, index));
    program->WaitUntilGone(picker);
    clickRowButton("assignSeRow");
    closeDialog("BulkOperationDialog");

    returnToEditor();
    const auto savesAs = [&](bool hasEffects, bool hasOldNarrator) {
        FileSystem::RemoveFile(file);
        program->PressKeys("Ctrl+S");
        ASSERT_TRUE(Testing::WaitUntil([&] { return FileSystem::IsFile(file); }));
        const auto project = DeserializeProject(Value::ParseJson(FileSystem::ReadAllBytes(file)), nullptr);
        for (const auto& script : project->Slides[0]->Scripts) {
            EXPECT_EQ(!script->SE->AudioItem.IsEmpty(), hasEffects);
            EXPECT_EQ(script->NarratorName == OldNarrator, hasOldNarrator);
        }
    };
    savesAs(true, false);
    program->PressKeys("Ctrl+Z");
    savesAs(false, false);
    program->PressKeys("Ctrl+Z");
    savesAs(false, true);
    program->PressKeys("Ctrl+Y");

    openDialog("file", "ExportByFullCapture", "ExportSettingDialog");
    program->WaitForWidget("templateList", [](const Value& list) { return list["SelectedIndex"].ToInt64() >= 0; });
    program->Click("templateList");
    program->Click(program->At("templateList:Popup", {60, 25}));
    program->Click("exportButton");
    program->ChooseFile(folder / "Talk.mp4");
    program->WaitForNativeDialog(3min);
    program->AnswerMessageBox(GUI::MessageBoxResult::No);
    openDialog("edit", "ProjectInfo", "ProjectInfoDialog");
    EXPECT_THAT(textOf("reportBox"), ContainsRegex("録画の時刻情報\n-+\n.*PlayVoice"));
    closeDialog("ProjectInfoDialog");

    openDialog("help", "Version", "VersionDialog");
    program->Click("sysButton");
    EXPECT_THAT(textOf("infoBox"),
        AllOf(ContainsRegex("KANTELO : [0-9]"), HasSubstr("LibreOffice : LibreOffice"),
            HasSubstr("Build : " + FileSystem::ReadAllBytes("/proc/sys/kernel/osrelease")),
            ContainsRegex("\n[1-9][0-9]+ MB\n")));
    closeDialog("SystemInfoDialog");
}
