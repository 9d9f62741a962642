// These run the program in the test's own process, where the text of a message box can be read.

#include "Ostrel/Speech/Link/Listener.h"
#include "Ostrel/Utility/FileTime.h"
#include "Quillon/QuillonMain.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/Quillon/ProgramTest.h"
#include "Tests/Support/Gui/NativeDialogs.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/GUIManager.h"

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

namespace {

constexpr int TickMs = 10;
// Bounds a run whose boxes do not all come: after 30,000 / 10 = 3,000 timer calls the main window
// is closed anyway.
constexpr int LimitMs = 30'000;

// Runs QuillonMain on the test's own thread, which blocks until the program ends. A timer
// therefore does the test's part inside the main loop, and prepared answers close the boxes.
class StartupMessageTest : public ProgramTest {
protected:
    // Runs the program to its end, which comes after `inMainWindow`. It must show one box, then one for each later
    // answer.
    Testing::NativeDialogs::Seen run(
        const Path& file = {}, const std::function<void()>& inMainWindow = [] {})
    {
        Testing::SprevikDriver::TurnOffPrompts();
        Testing::NativeDialogs dialogs;
        dialogs.AnswerMessageBox();
        // Answers are queued in the order of the boxes: the default one for the first, then those
        // in laterAnswers.
        for (const auto answer : laterAnswers)
            dialogs.AnswerMessageBox(answer);
        // One test may call run several times, so the flag of the run before has to be cleared.
        reachedMainWindow = false;
        const auto leaveMainWindow = [&](GUI::UITimer& timer) {
            // The timer also fires during the start, when there is no GUI manager or no main
            // window yet.
            if (!GUI::GUIManager::HasInstance() || GUI::FindWidgetsByPath("/MainWindow").IsEmpty())
                return;
            // The flag is set before the call, so inMainWindow runs once even if it throws or lets
            // the timer fire again meanwhile.
            if (!std::exchange(reachedMainWindow, true))
                inMainWindow();
            // The main window stays open until every prepared answer is used, since a box may come
            // only after it has appeared.
            if (!dialogs.HasAnswersLeft() || timer.GetFireCount() > LimitMs / TickMs) {
                QuillonApplication::GetInstance().SpeechController->EndKantelo();
                GUI::GUIManager::GetInstance().GetFrames().front()->Close();
            }
        };
        GUI::UITimer timer(leaveMainWindow, TickMs);
        // The timer is stopped also when QuillonMain throws, before the locals that its callback
        // refers to are gone.
        const ScopeGuard stopTimer([&] { timer.Stop(); });

        QuillonMain({.StartFile = file}, InitParams::ForProduct());
        return dialogs.GetSeen().at(0);
    }

    Testing::NativeDialogs::Seen runWithVariable(const char* name, const char* value)
    {
        // The variable must be set beforehand, as there would be no value to restore otherwise.
        const String previous = Process::GetEnvironmentVariable(name).value();
        const ScopeGuard restore([&] { setenv(name, previous.c_str(), true); });
        setenv(name, value, true);
        return run();
    }

    std::string writeEmptyProject()
    {
        Preferences preferences;
        const ModelEnvironment environment(preferences);
        const String deck = Home.Write("Talk.pptx", "");
        const auto project = std::make_shared<QlnProject>();
        project->PptFile = std::make_shared<PathInfo>(deck);
        // The recorded time is the deck file's own, so project and deck agree although the deck is
        // empty.
        project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
        return Home.Write("Talk.qln", SerializeProject(project).ToJsonString());
    }

    // Answers to the boxes after the first, in order. A test fills this before it calls run.
    std::vector<GUI::MessageBoxResult> laterAnswers;
    // Tells whether the last run came as far as the main window, which separates fatal failures
    // from the others.
    bool reachedMainWindow = false;
};

}

TEST_F(StartupMessageTest, NoSoundDeviceIsFatal)
{
    // The address names a socket that does not exist, so no sound server can be reached. The
    // pattern asks for some reason after the line break.
    EXPECT_THAT(runWithVariable("PULSE_SERVER", "unix:/nonexistent"),
        FieldsAre("Sprevik", MatchesRegex("音声デバイスの初期化に失敗しました\r\n.+")));
    EXPECT_FALSE(reachedMainWindow);
}

TEST_F(StartupMessageTest, NoPresentationProgramIsFatal)
{
    // With no usable folder in PATH, a program cannot be found by its name.
    EXPECT_THAT(runWithVariable("PATH", "/nonexistent").text,
        AllOf(StartsWith("LibreOffice への接続に失敗しました。LibreOffice Impress が"),
            EndsWith("Impress is not installed")));
    EXPECT_FALSE(reachedMainWindow);
}

TEST_F(StartupMessageTest, SpeechFailuresAreNotFatal)
{
    // The speech program ends at once, never answers, or runs but finds no voices. Each case has a
    // message of its own.
    const std::map<String, String> cases = {
        {"exit 1", "KANTELOの起動に失敗しました。"},
        {"exec sleep 600", "KANTELOが応答しません。"},
        {Testing::GetBuiltPath("kantelo") + " --system-data /nonexistent \"$@\"",
            "KANTELOに有効なボイスがありません。"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        Testing::InstallSpeechProgram(script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT(run().text, StartsWith(message));
        EXPECT_TRUE(reachedMainWindow);
        // Even a program that never answers holds the start for seconds, not for a minute.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));
    }
}

TEST_F(StartupMessageTest, AStartFileThatIsNoProjectIsNamed)
{
    const std::string text = Home.Write("notes.txt", "hello");
    // A missing file is named whatever its extension. One that exists but holds no project also
    // gets the reader's reason, whose end is left open here.
    const std::pair<std::string, std::string> cases[] = {
        {Home / "missing.pptx", "ファイルが見つかりません。" + Home / "missing.pptx"},
        {Home / "missing.qln", "ファイルが見つかりません。" + Home / "missing.qln"},
        {text,
            "「" + text
                + "」を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。\r\nfaile to "
                  "read project file: "},
    };
    for (const auto& [file, message] : cases) {
        EXPECT_THAT(run(file).text, StartsWith(message));
        EXPECT_TRUE(reachedMainWindow);
    }
}

TEST_F(StartupMessageTest, AnotherSpeechProtocolIsNotFatal)
{
    using namespace Ostrel::Kantelo;
    // The listener exists before the program starts, so the program finds this socket instead of
    // having to start a speech program.
    Listener listener(GetControlSocketPath());
    // Declared after the listener, the thread is joined before the listener is destroyed.
    const std::jthread program([&] {
        const std::chrono::milliseconds limit(LimitMs);
        Connection connection = listener.Accept(limit).value();
        // The program speaks first. The reply then claims a protocol one higher than its own.
        connection.Receive(limit);
        connection.Send({.payload = Zorlin::Property::Value::CreateObject({{"protocol", ProtocolVersion + 1}})}, limit);
    });
    EXPECT_THAT(run().text, StartsWith("KANTELOが対応バージョンではありません。"));
    EXPECT_TRUE(reachedMainWindow);
}

TEST_F(StartupMessageTest, APackageIsInstalledBeforeTheMainWindow)
{
    // The extension is recognised in capitals too.
    EXPECT_THAT(run(Home.Write("set.QLNA", Testing::MakePackage({{"SE/new.wav", "x"}}))),
        FieldsAre("コンテンツのインストールの完了", "コンテンツのインストールが完了しました"));
    EXPECT_TRUE(reachedMainWindow);
    EXPECT_TRUE(FileSystem::IsFile(GetSeLibraryFolder() / "new.wav"));

    // Four letters make no package. The box names the file without its folder, and the start still
    // goes on to the main window.
    EXPECT_EQ(run(Home.Write("bad.qlna", "QLNA")).text,
        String::Format("「bad.qlna」のコンテンツを「{}」にインストールできませんでした。"
                       "ダウンロードコンテンツのフォーマットが不正です",
            GetDocumentsFolder().ToNativeString()));
    EXPECT_TRUE(reachedMainWindow);
}

// The text of the exception follows the general message after a line break.
constexpr char Unforeseen[] = "予期しないエラーが発生しました。もう一度お試しください。\r\nbroken";

TEST_F(StartupMessageTest, AnExceptionInTheMainLoopIsShownAndTheSettingsAreSaved)
{
    const auto changeAndThrow = [] {
        QuillonApplication::GetInstance().GetPreferences().SetEditorFontSize(20);
        throw std::runtime_error("broken");
    };
    EXPECT_EQ(run({}, changeAndThrow).text, Unforeseen);
    // The value is read from the disk after the run, so the change made just before the exception
    // was saved on the way out.
    EXPECT_EQ(readSettings()["EditorFontSize"].ToFloat(), 20);
}

TEST_F(StartupMessageTest, AnExceptionInTheMainLoopLeavesTheChanceToSaveTheProject)
{
    const std::string file = writeEmptyProject();
    const auto editAndThrow = [] {
        const auto editor = QuillonApplication::GetInstance().CurrentProjectEditor();
        editor->GetProject()->LastCaptureFileName = "the last edit";
        // Without the mark the edit would not count as unsaved, and no question about saving would
        // follow.
        editor->MarkModified();
        throw std::runtime_error("broken");
    };
    // The first box reports the exception. The second asks about saving, and this answers it.
    laterAnswers = {GUI::MessageBoxResult::Yes};
    EXPECT_EQ(run(file, editAndThrow).text, Unforeseen);
    EXPECT_THAT(Testing::ReadFile(file), HasSubstr("the last edit"));
}

TEST_F(StartupMessageTest, ShowingAFilePassesItsNameUnharmedOrTellsOfTheFailure)
{
    const std::string opened = installFileManager();
    // Quotes, a dollar sign, a semicolon and a percent code would each change the name if a shell
    // or an address decoder took it apart.
    const std::string folder = "a \"b\" $(c); %20";
    const auto show = [&] {
        ShowInExplorer(Home.Write(folder + "/video.mp4", ""));
        // This call causes the one box of the run. The call before it succeeds and shows none.
        ShowInExplorer(Home / "missing/video.mp4");
        // The file manager runs on its own, so its log is waited for before the main window may
        // close.
        EXPECT_TRUE(Testing::WaitUntil([&] { return !Testing::ReadFile(opened).empty(); }));
    };
    EXPECT_THAT(run({}, show).text,
        StartsWith("フォルダーのオープンに失敗しました。その場所にファイルもフォルダーもありません。\r\n"
            + Home / "missing" + "\r\n"));
    // The program is given the folder that holds the video, as one argument, and nothing for the
    // missing path.
    EXPECT_EQ(Testing::ReadFile(opened), "<" + Home / folder + ">");
}

TEST_F(StartupMessageTest, AnAddressThatNothingOpensIsNamed)
{
    constexpr const char* Address = "unheard-of:page";
    EXPECT_THAT(run({}, [] { OpenWithShellOrTell(Address); }).text,
        StartsWith(String::Format("「{}」を開けませんでした。", Address)));
}
