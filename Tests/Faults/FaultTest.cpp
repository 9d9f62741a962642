/*
 * Puts a project, its deck and two earlier exports into a temporary folder, runs the program on
 * them and drives it through menus and keys. start() has to come first, since the other steps act
 * on the program that it launches. The text and time of a message box are taken from the program's
 * log rather than from the screen. expectNothingLost() then compares the files, saves one more
 * edit, ends the program and looks for processes left behind.
 */
#include "Tests/Faults/FaultTest.h"

#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cstdio>

namespace Testing {

using namespace Quillon;
using namespace Zorlin;
using namespace std::chrono_literals;
using GUI::MessageBoxResult;
using Property::Value;

namespace {

constexpr auto LongLimit = 3min;
constexpr StringRef MessageBoxLabel = "Message box: ";

// A local time of day on a count of days, in seconds: the log stamps its lines with their local calendar time.
double toLocalSeconds(int year, int month, int day, int hour, int minute, int second, int milliseconds)
{
    using namespace std::chrono;
    // No time zone is applied, so a result has meaning only against another from this function.
    // One day after the epoch at 01:00:00.500 gives 86400 + 3600 + 0.5 = 90000.5.
    const sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day));
    return duration<double>(date.time_since_epoch() + hours(hour) + minutes(minute) + seconds(second)
        + std::chrono::milliseconds(milliseconds))
        .count();
}

}

void FaultTest::start(int lineCount, int slideCount)
{
    writeProject(lineCount, slideCount);
    // Both files must hold EarlierContent before a fault strikes, because expectNothingLost()
    // tells a replaced file by its differing from that text.
    FileSystem::WriteAtomically(video, EarlierContent);
    FileSystem::WriteAtomically(narratedCopy, EarlierContent);
    SprevikDriver::TurnOffPrompts();
    launch();
}

void FaultTest::writeProject(int lineCount, int slideCount) const
{
    Preferences preferences;
    const ModelEnvironment environment(preferences);
    const ProjectPtr made = MakeProject(std::vector<MadeSlide>(
        slideCount, MadeSlide{std::vector<std::string>(lineCount, "こんにちは、今日はいい天気ですね。")}));
    made->PptFile = std::make_shared<PathInfo>(WriteDeck(deck, std::vector<TestSlide>(slideCount, {.title = "あ"})));
    // Read only after WriteDeck has written the file, so that the project holds the time of the
    // deck as it now lies on disk.
    made->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
    WriteSlideImages(*made);
    FileSystem::WriteAtomically(project, SerializeProject(made).ToJsonString());
}

void FaultTest::launch()
{
    // emplace destroys a driver still held from an earlier run before it makes the new one, so a
    // test can call launch() again after the program was killed.
    program.emplace(List<String>{project}, programOptions);
    program->PassStartup();
    program->WaitForWidget(ScriptEditor);
}

void FaultTest::waitForReadings()
{
    program->WaitForWidget(ScriptEditor, [](const Value& editor) {
        return std::ranges::all_of(editor["Predicted"].AsArray(), [](const Value& line) { return line.ToBool(); });
    });
}

void FaultTest::edit(StringRef text)
{
    // The click puts the caret somewhere inside the line, so the text may land amid the old words.
    // That is why the wait below asks for a line that contains it, not one that equals it.
    program->Click(program->At(ScriptEditor, program->WaitForWidget(ScriptEditor)["LineRects"][0].ToRectF().Center()));
    program->Type(text);
    program->WaitForWidget(
        ScriptEditor, [&](const Value& editor) { return editor["Lines"][0].AsString().Contains(text); });
}

void FaultTest::chooseFromMenu(StringRef menu, StringRef item)
{
    program->Click("/MainWindow/MenuBar/" + menu);
    program->Click(item);
}

void FaultTest::overwrite(const String& file)
{
    // The Yes answers the question about replacing a file, so the file must already exist, as both
    // exports do after start().
    program->ChooseFile(file);
    program->AnswerMessageBox(MessageBoxResult::Yes);
}

void FaultTest::requestNarratedCopy()
{
    chooseFromMenu("file", "ExportEmbPPTX");
    overwrite(narratedCopy);
}

void FaultTest::requestVideo()
{
    chooseFromMenu("file", "ExportByFullCapture");
    program->WaitForWidget("templateList", [](const Value& list) { return list["SelectedIndex"].ToInt64() >= 0; });
    program->Click("exportButton");
    overwrite(video);
}

void FaultTest::startRecording()
{
    requestVideo();
    // A file with a leading dot in the folder is the sign that writing has begun. Without one
    // inside the limit the exception ends the test, so no fault strikes too early.
    if (!WaitUntil([this] { return hasUnfinishedFile(); }, LongLimit))
        throw std::runtime_error("the recording did not begin:\n" + ReadProgramLogs());
}

bool FaultTest::hasUnfinishedFile() const
{
    return std::ranges::any_of(
        FileSystem::GetFiles(folder.GetPath()), [](const Path& file) { return file.GetFileName().starts_with("."); });
}

double FaultTest::findSecondsToMessage(const DateTime& moment) const
{
    const std::string log = ReadProgramLogs().std_str();
    // The last box in the log counts, so call this before another one can appear.
    const std::size_t label = log.rfind("\t" + std::string(MessageBoxLabel));
    if (label == std::string::npos)
        throw std::runtime_error("the log has no message box:\n" + log);
    // For a label on the log's first line rfind gives npos, and npos + 1 wraps to 0, the start of
    // the log.
    const std::size_t line = log.rfind('\n', label) + 1;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    // %d reads a padded "08" as 8. The last field is taken as a whole number, so ".250" counts as
    // 250 milliseconds.
    if (std::sscanf(
            log.c_str() + line, "%d/%d/%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second, &milliseconds)
        != 7)
        throw std::runtime_error("a log line without its time: " + log.substr(line, label - line));
    // The days are part of both sums, so a wait across midnight comes out right: 23:59:59.500 to
    // 00:00:01.000 gives 1.5.
    return toLocalSeconds(year, month, day, hour, minute, second, milliseconds)
        - toLocalSeconds(
            moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second, moment.milliseconds);
}

String FaultTest::readMessage()
{
    constexpr StringRef Label = MessageBoxLabel;
    try {
        program->WaitForNativeDialog(LongLimit);
    } catch (const std::exception& exception) {
        throw std::runtime_error(String::Format("{}:\n{}", exception.what(), ReadProgramLogs()));
    }
    const String name = testing::UnitTest::GetInstance()->current_test_info()->name();
    program->SaveScreenshot(GetBuiltPath(String::Format("../screenshots/Faults-{}-{}.png", name, ++m_messageCount)));
    const String log = ReadProgramLogs();
    const std::size_t start = log.rfind(Label) + Label.size();
    // The text ends at the first line break of either kind: "Message box: Saved\r\nMore" gives
    // "Saved".
    return log.substr(start, log.find_first_of("\r\n", start) - start);
}

String FaultTest::takeMessage(MessageBoxResult answer)
{
    // readMessage() leaves the box open, so a test that calls it alone can look at the files
    // before it answers.
    String text = readMessage();
    program->AnswerMessageBox(answer);
    return text;
}

void FaultTest::expectNothingLost(bool isSettingsSaveRefused)
{
    // This checks both ways: a file listed in replacedFiles must have changed, and one not listed
    // must still hold the earlier text.
    for (const String& file : {video, narratedCopy})
        EXPECT_EQ(ReadFile(file) != EarlierContent, replacedFiles.Contains(file)) << file;

    edit("saved");
    program->PressKeys("Ctrl+S");
    EXPECT_TRUE(WaitUntil([this] { return String(ReadFile(project)).Contains("saved"); })) << ReadProgramLogs();
    EXPECT_TRUE(WaitUntil([this] { return !hasUnfinishedFile(); }));
    // The program is still up here, so it, its speech program and the sound server may run. A
    // LibreOffice left over from an export fails the check.
    expectNoProcessLeft({"Sprevik", "kantelo", "pulseaudio"});

    // The question is whether the speech program is to end too. Settings that cannot be saved are told of after it.
    if (isSettingsSaveRefused) {
        program->CloseFrame(SprevikDriver::MainWindow);
        program->AnswerMessageBox(MessageBoxResult::Yes);
        EXPECT_THAT(takeMessage().std_str(),
            testing::StartsWith(String::Format("設定を保存できませんでした。今回の変更は失われます。"
                                               "ディスクの空き容量が足りないため、「{}」を書き込めませんでした。",
                GetSettingFilePath().GetFileName())));
        EXPECT_EQ(program->WaitForExit(), 0) << ReadProgramLogs();
    } else {
        EXPECT_EQ(program->Quit(MessageBoxResult::Yes), 0) << ReadProgramLogs();
    }
    expectNoProcessLeft({"pulseaudio"});
}

void FaultTest::expectNoProcessLeft(const List<String>& exceptions) const
{
    List<String> left;
    const auto isNoneLeft = [&] {
        // Each poll starts afresh; otherwise a process that ended in the meantime would keep the
        // list from becoming empty. After a timeout the list holds what the last poll found.
        left.clear();
        for (const DesktopProcess& process : ListDesktopProcesses()) {
            // Services are matched by id, as listed when the fixture was made. A sound server
            // started anew has another id, so it passes only by its name in the exceptions.
            const bool isService = std::ranges::count(m_desktopServices, process.Id, &DesktopProcess::Id) > 0;
            if (!isService && !exceptions.Contains(process.Name))
                left.Add(process.Name);
        }
        return left.IsEmpty();
    };
    EXPECT_TRUE(WaitUntil(isNoneLeft, 1min)) << testing::PrintToString(left);
}

}
