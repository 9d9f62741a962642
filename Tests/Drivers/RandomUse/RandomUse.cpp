#include "Tests/Drivers/RandomUse/RandomUse.h"

#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Presentation/DeckBuilder.h"

#include <iostream>

namespace Testing {

using namespace Zorlin;
using namespace std::chrono_literals;
using GUI::MessageBoxResult;
using Property::Value;
using Target = RandomGestures::Target;

namespace {

constexpr int StepsPerScreenshot = 50;
constexpr auto HangLimit = 2min;
constexpr const char* ScriptEditor = "scriptEditor";
constexpr const char* RecordingWindow = "PresentationCaptureProtectWindow";
constexpr const char* ReportPrefix = "sanitizer";

// Each throw is logged, also one that is dealt with, and so is a cancellation. The list of recent projects is missing
// at first.
constexpr StringRef HarmlessErrors[]{"\tThrow ", "\tCancelled: ", ":RecentProjects["};

void require(bool condition, const String& expectation)
{
    if (!condition)
        throw std::runtime_error("expected " + expectation);
}

// Makes a program that does nothing the browser, the file manager and the text viewer of this home folder.
void disarmLinks(const Path& home)
{
    const Path applications = home / ".local/share/applications";
    FileSystem::CreateDirectories(applications);
    FileSystem::WriteAtomically(
        applications / "nothing.desktop", "[Desktop Entry]\nType=Application\nName=Nothing\nExec=true %u\n");

    String defaults = "[Default Applications]\n";
    for (const StringRef type :
        {"inode/directory", "text/html", "text/plain", "x-scheme-handler/http", "x-scheme-handler/https"})
        defaults += type + "=nothing.desktop\n";
    FileSystem::WriteAtomically(applications / "mimeapps.list", defaults);
}

// Exceptions and warnings end with their place in the source, as in "Save[Editor.cpp(12)]".
bool isUnexpectedError(StringRef logLine)
{
    return logLine.ends_with(")]")
        && std::ranges::none_of(HarmlessErrors, [&](StringRef text) { return logLine.Contains(text); });
}

}

RandomUse::RandomUse(unsigned seed, Path folder)
    : m_dice(seed)
    , m_folder(std::move(folder))
{
}

void RandomUse::Run(int stepCount)
{
    FileSystem::CreateDirectories(m_folder);
    disarmLinks(m_home);
    SprevikDriver::TurnOffPrompts();
    try {
        importDeck();
        for (int number = 1; number <= stepCount; ++number) {
            std::cout << number;
            step();
            std::cout << std::endl;
            if (number % StepsPerScreenshot == 0)
                keepEvidence(String::Format("{:04}", number));
        }
        saveAndReopen();
    } catch (const std::exception& exception) {
        std::cout << '\n' << exception.what() << std::endl;
        keepEvidence("failure");
        checkReports();
        throw;
    }
    keepEvidence("end");
    checkReports();
}

void RandomUse::importDeck()
{
    const Path deck = m_home / "Sample.pptx";
    FileSystem::WriteAtomically(deck, FileSystem::ReadAllBytes(GetSampleDeckPath()));
    start(deck);
    m_program->WaitForWidget("importButton", {}, HangLimit);
    m_program->Click("importButton");
    m_program->WaitForWidget(RecordingWindow, {}, HangLimit);
    // Otherwise the recording is cancelled, and the previews show still pictures.
    if (m_dice.OneIn(2))
        m_program->WaitUntilGone(RecordingWindow, 2 * HangLimit);
    returnToMainWindow();

    m_program->Click("saveProjButton");
    m_program->ChooseFile(m_project.ToString());
    require(WaitUntil([this] { return FileSystem::IsFile(m_project); }), "the new project to be saved");
}

void RandomUse::step()
{
    RandomGestures(*m_program, m_dice, awaitTargets()).MakeOne();
}

void RandomUse::saveAndReopen()
{
    returnToMainWindow();
    FileSystem::RemoveFile(m_project);
    // The keys may have been changed, and the button may be out of sight.
    m_program->Click("/MainWindow/MenuBar/file");
    m_program->Click("SaveProject");
    require(WaitUntil([this] { return FileSystem::IsFile(m_project); }), "the project to be saved");
    const Value lines = m_program->Inspect(ScriptEditor)["Lines"];
    // Yes also ends the speech program, which is when its leaks are reported.
    require(m_program->Quit(MessageBoxResult::Yes) == 0, "an orderly exit");

    start(m_project);
    m_program->WaitForWidget(ScriptEditor, [&](const Value& editor) { return editor["Lines"] == lines; });
    require(m_program->Quit(MessageBoxResult::Yes) == 0, "an orderly exit");
}

void RandomUse::checkReports() const
{
    String reports;
    for (const Path& file : FileSystem::GetFiles(m_folder)) {
        if (file.GetFileName().starts_with(ReportPrefix))
            reports += FileSystem::ReadAllBytes(file);
    }
    for (const String& line : ReadProgramLogs().Split("\n")) {
        if (isUnexpectedError(line))
            reports += line + "\n";
    }
    require(reports.IsEmpty(), "no report, but there is:\n" + reports);
}

void RandomUse::start(const Path& file)
{
    // The speech program has no error stream, and the program's crash handler says less than the sanitizer's.
    const String toFile = "log_path=" + (m_folder / ReportPrefix).ToString();
    m_program.emplace(List<String>{file.ToString()},
        ProcessOptions{.environment = {{"ASAN_OPTIONS", toFile + ":handle_segv=2:handle_abort=2"},
                           {"UBSAN_OPTIONS", toFile + ":print_stacktrace=1"}}});
    m_program->PassStartup();
}

// Gets the program to where it takes gestures: past native dialogs and recordings, and running again after an exit.
std::vector<Target> RandomUse::awaitTargets()
{
    std::vector<Target> targets;
    const auto isReady = [&] {
        if (!m_program->GetProcess().IsRunning()) {
            require(m_program->WaitForExit() == 0, "an orderly exit");
            std::cout << " [start again]";
            start(m_project);
        }
        if (answerNativeDialog())
            return false;
        const Value reply = m_program->Request(Value::CreateObject({{"com", "lst"}}));
        if (!reply.IsObject() || !reply.HasMember("r"))
            return false;

        for (const Value& widget : reply["r"].AsArray()) {
            const Target target{widget["FullName"].AsString(), widget["ScreenBounds"].ToRectF().As<int>()};
            if (!target.Path.Contains(RecordingWindow))
                targets.push_back(target);
            else if (target.Path.ends_with("/cancelButton"))
                m_program->Click(target.Bounds.Center());
        }
        return !targets.empty();
    };
    require(WaitUntil(isReady, HangLimit), "the program to take input");
    return targets;
}

// No answer chooses a file. One that the dialog does not know is followed by another. The last ends
// LibreOffice, should the keys have opened the deck in it.
bool RandomUse::answerNativeDialog()
{
    constexpr StringRef Answers[]{"Alt+Y", "Alt+N", "Escape", "Ctrl+Q"};
    const auto active = m_program->GetDesktop().GetActiveWindow();
    if (!active || !active->isNativeDialog)
        return false;
    const StringRef answer = m_dice.Pick(Answers);
    std::cout << " [" << active->title << ": " << answer << ']' << std::flush;
    m_program->PressKeys(answer);
    return true;
}

void RandomUse::returnToMainWindow()
{
    const auto isBack = [this] {
        const auto targets = awaitTargets();
        RandomGestures(*m_program, m_dice, targets).CloseTopWindow();
        return std::ranges::count(targets, "/MainWindow/MenuBar", &Target::Path) > 0;
    };
    require(WaitUntil(isBack, HangLimit), "the dialogs to close");
}

void RandomUse::keepEvidence(StringRef name)
{
    if (m_program)
        m_program->SaveScreenshot((m_folder / (name + ".png")).ToString());
    FileSystem::WriteAtomically(m_folder / "log.txt", ReadProgramLogs());
}

}
