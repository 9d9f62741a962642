/*
 * Starts the built program as a process of its own and judges it from outside: by the widgets and
 * boxes that a driver sees, the exit code, the logs and the files left in a private home folder.
 * Whatever the start is to read or prune is laid out before the driver is constructed, because
 * that is what starts the program. Tests then pass or answer the prompts, act, and let the program
 * end before they read what it stored on exit. Where the program acts in the background, they wait
 * for the result instead of looking once.
 */
#include "QuillonLib/App/Content/ContentPackage.h"
#include "QuillonLib/App/Content/UserLibrary.h"
#include "QuillonLib/Base/Preferences.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/Quillon/ProgramTest.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FolderUse.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <csignal>
#include <sstream>

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using Testing::GetBuiltPath;
using Testing::ReadProgramLogs;
using Testing::SprevikDriver;

namespace {

String screenshot(const String& name)
{
    return GetBuiltPath("../screenshots/" + name + ".png");
}

List<int> listChildren(int processId)
{
    List<int> children;
    // Linux lists children under the thread that created them, so the files of all threads have to
    // be read to get those of the process.
    for (const Path& thread : FileSystem::GetDirectories(String::Format("/proc/{}/task", processId))) {
        std::istringstream ids(Testing::ReadFile((thread / "children").ToString()));
        children.insert(children.end(), std::istream_iterator<int>(ids), {});
    }
    return children;
}

String deckName(int index)
{
    // The padding to 64 hexadecimal digits makes the order of the names that of the indices: 4
    // becomes 63 zeros and a 4.
    return String::Format("{:064x}", index);
}

std::filesystem::file_time_type hoursAgo(int hours)
{
    return std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours);
}

// Folders of `count` decks that a project drew and recorded, an hour apart, the last a day ago.
void makeDeckFolders(const Path& project, int count)
{
    for (const char* kind : {"Slides", "Previews"}) {
        for (int index = 0; index < count; ++index) {
            const Path folder = project / kind / deckName(index);
            FileSystem::CreateDirectories(folder);
            FileSystem::WriteAtomically(folder / "Slide1.png", "picture");
            // With a count of 7 the ages run from 24 + 7 - 0 = 31 hours down to 25. The time is
            // set after the picture is written, since a new entry in a folder renews the folder's
            // own time.
            std::filesystem::last_write_time(folder.c_str(), hoursAgo(24 + count - index));
        }
    }
}

List<String> listDeckFolders(const Path& project, const char* kind)
{
    List<String> names;
    // The names keep the order in which GetDirectories gives them, and the pruning test compares
    // that order too.
    for (const Path& folder : FileSystem::GetDirectories(project / kind))
        names.Add(folder.GetFileName());
    return names;
}

// Unlike its folder, a process's program is gone even while nobody has collected its exit code.
bool isRunning(int processId)
{
    return FileSystem::Exists(String::Format("/proc/{}/exe", processId));
}

}

TEST_F(ProgramTest, ShowsSplashWarningAndMainWindowInOrderAndExitsCleanly)
{
    const std::string gate = Home / "gate";
    // The speech program holds back until the gate file exists, which keeps the splash at its
    // connecting message for as long as the test needs to look at it.
    Testing::InstallSpeechProgram(
        String::Format("until [ -e {} ]; do sleep 0.05; done; exec {} \"$@\"", gate, GetBuiltPath("kantelo")));
    Home.Write(".local/share/Sprevik/setting.toml", "this is = = damaged");
    // With these there are more logs than the 200 that may remain after the exit.
    for (int number = 0; number < 205; ++number)
        Home.Write(String::Format(".local/share/Sprevik/logs/{}", number), "");

    SprevikDriver sprevik;
    // The damaged settings are told of before anything else, and kept.
    EXPECT_EQ(sprevik.AnswerMessageBox(), "Sprevik");
    EXPECT_TRUE(FileSystem::IsFile(GetSettingFilePath().ToString() + ".broken"));
    sprevik.WaitForWidget(
        SprevikDriver::Splash, [](const auto& splash) { return splash["Message"] == "KANTELO に接続中..."; });
    // A request to close the splash must not end the start: the screenshot still needs the splash,
    // and the warning has to follow once the gate is open.
    sprevik.CloseFrame(SprevikDriver::Splash);
    sprevik.SaveScreenshot(screenshot("splash"), SprevikDriver::Splash);
    Home.Write("gate", "");

    // The warning comes with its box already checked, after the splash has gone and before a main
    // window exists.
    EXPECT_TRUE(sprevik.WaitForWidget("dontShowCheckbox")["IsChecked"].ToBool());
    EXPECT_TRUE(sprevik.Inspect(SprevikDriver::Splash).IsNull());
    EXPECT_TRUE(sprevik.Inspect(SprevikDriver::MainWindow).IsNull());
    sprevik.PassStartup();

    // The children have to be listed while the program runs, as its folder under /proc goes with
    // it.
    const List<int> children = listChildren(sprevik.GetProcess().GetId());
    EXPECT_EQ(sprevik.Quit(GUI::MessageBoxResult::Yes), 0);
    // A child may outlive the program by a moment, so its end is waited for.
    EXPECT_TRUE(Testing::WaitUntil([&] { return std::ranges::none_of(children, isRunning); }));
    EXPECT_EQ(readSettings()["IsDontShowKanteloWarning"], true);
    EXPECT_THAT(FileSystem::GetFiles(GetUserSettingsFolder() / "logs"), SizeIs(200));
    EXPECT_THAT(ReadProgramLogs(), ContainsRegex("Start Sprevik 1.0.2.11\n.*Kantelo [0-9].*PowerPoint LibreOffice"));
}

TEST_F(ProgramTest, ClearingTheWarningsBoxKeepsItForTheNextStart)
{
    SprevikDriver sprevik;
    // The box starts out checked, so one click clears it. Closing the window by its frame must
    // store that choice as well.
    sprevik.Click("dontShowCheckbox");
    sprevik.CloseFrame(SprevikDriver::Warning);
    EXPECT_EQ(sprevik.Quit(), 0);
    EXPECT_EQ(readSettings()["IsDontShowKanteloWarning"], false);
}

// An install killed once its files were in place, before it could record them: the next start records them, key and
// all.
TEST_F(ProgramTest, AStartRecordsWhatAKilledInstallLeftInPlace)
{
    const String package = Testing::MakePackage({{"SE/new.wav", "x"}, {"contents_name.txt", "set"}});
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        Preferences preferences;
        MemoryStream stream(package.data(), package.size());
        ProgressInfo progress;
        // The record is written in the settings folder, and only after the last move.
        const Testing::RenameFault fault(GetUserSettingsFolder().ToString(), 1, Testing::RenameFault::KillsTheProcess);
        UserLibrary::Unpack(*ContentPackage::Open(stream, ContentPackage::ParseKey(ContentPackage::DefaultKeyText)),
            progress, "", preferences);
    }));
    const Path added = GetSeLibraryFolder() / "new.wav";
    // Both conditions have to hold before the start, or the record found later would not prove
    // that the start wrote it.
    ASSERT_TRUE(FileSystem::IsFile(added));
    ASSERT_FALSE(FileSystem::Exists(GetInstalledResourcesFilePath()));

    Testing::SprevikDriver::TurnOffPrompts();
    SprevikDriver sprevik;
    sprevik.PassStartup();
    EXPECT_EQ(sprevik.Quit(), 0);
    // The comparison is exact: the record lists the one sound and not contents_name.txt, whose
    // text is instead found among the keys below.
    EXPECT_EQ(Testing::ReadFile(GetInstalledResourcesFilePath().ToString()),
        Zorlin::Property::Value(List<String>{added.ToString()}).ToJsonString());
    Preferences stored;
    stored.Load();
    EXPECT_THAT(stored.GetInstalledResourceKeys(), Contains("set"));
}

TEST_F(ProgramTest, TheGuideWaitsForAMessageAboutTheStartFile)
{
    SprevikDriver sprevik({Home.Write("damaged.pptx", "no deck")});
    sprevik.PassStartup();
    sprevik.WaitForNativeDialog();
    // The wait is expected to run out: for two seconds with the message still open no guide may
    // appear. Only after the answer is the guide waited for.
    EXPECT_FALSE(Testing::WaitUntil([&] { return !sprevik.Inspect("GuideWindow").IsNull(); }, std::chrono::seconds(2)));
    sprevik.AnswerMessageBox();
    sprevik.WaitForWidget("GuideWindow");
}

TEST_F(ProgramTest, RunsTheTestDriversCommands)
{
    SprevikDriver sprevik;
    sprevik.WaitForWidget(SprevikDriver::Warning);
    const auto execute = [&](const char* json) { return sprevik.Execute(Zorlin::Property::Value::ParseJson(json)); };

    EXPECT_EQ(execute(R"({"setText":"okButton","text":"了解"})")["ok"], true);
    // With both keys in one command the focus is set and the text stays as the command before left
    // it.
    EXPECT_EQ(execute(R"({"setFocus":"okButton","setText":"okButton"})")["ok"], true);
    EXPECT_EQ(sprevik.Inspect("okButton")["Text"], "了解");
    EXPECT_EQ(sprevik.Inspect("okButton")["IsFocused"], true);
    // A widget that does not exist is reported in the reply, and the program goes on to take the
    // next command.
    EXPECT_EQ(execute(R"({"setFocus":"/nothing"})")["msg"], "widget not found: /nothing");
    EXPECT_EQ(execute("{}")["msg"], "Unknow command");
}

TEST_F(ProgramTest, SetParamStoresValuesWithoutADisplay)
{
    Home.Write(".local/share/Sprevik/setting.toml", "A = 'old'\nKept = true\nBad = 1\n");
    const auto setParameters = [](List<String> arguments) {
        arguments.insert(arguments.begin(), GetBuiltPath("Sprevik"));
        // The empty optional takes DISPLAY out of the program's environment.
        return Process::Run({.arguments = std::move(arguments), .environment = {{"DISPLAY", std::nullopt}}}).exitCode;
    };
    // Values are read as JSON, so A turns from a string into the number 1 and B becomes an object.
    // The lone brace is no JSON: Bad loses its old value 1 and is gone from the file, yet the exit
    // code stays 0.
    EXPECT_EQ(setParameters({"--set-param", "A", "1", "--set-param", "B", R"({"x":2})", "--set-param", "Bad", "{"}), 0);
    EXPECT_EQ(readSettings().ToJsonString(), R"({"A":1,"B":{"x":2},"Kept":true})");
    // A key that the format has to quote is read back by the next run, which keeps every other one.
    EXPECT_EQ(setParameters({"--set-param", "it's\t", "2"}), 0);
    EXPECT_EQ(setParameters({"--set-param", "C", "3"}), 0);
    EXPECT_EQ(readSettings().ToJsonString(), R"({"A":1,"B":{"x":2},"C":3,"Kept":true,"it's\t":2})");
    // Nothing may follow the start line, so the last run logged no trouble with the settings it
    // read back.
    EXPECT_THAT(ReadProgramLogs(), EndsWith("Start Sprevik 1.0.2.11\n"));
}

// A setting that cannot be stored is no success: the program tells the system's reason and ends with a failure.
TEST_F(ProgramTest, SetParamThatCannotBeSavedSaysWhyAndFails)
{
    // The child returns this when it could not make the mount, so that the test can skip instead
    // of judging the program.
    constexpr int Unprepared = 77;
    const Path file = Home.Write(".local/share/Sprevik/setting.toml", "A = 'old'\n");
    const Path told = Home / "told";
    Testing::ChildProcess program([&] {
        // On a file system mounted read-only the file cannot be replaced, also by a user who may write anywhere.
        if (!Testing::MountReadOnly(file.ToString()))
            return Unprepared;
        // Descriptor 2 is the standard error stream, where the program is to tell its reason.
        const auto result = Process::Run({.arguments = {GetBuiltPath("Sprevik"), "--set-param", "A", "1"},
            .environment = {{"DISPLAY", std::nullopt}},
            .pipedDescriptor = 2});
        // Only an exit code comes back from the child, so the program's words travel through a
        // file, which lies outside the read-only mount.
        FileSystem::WriteAtomically(told, result.output);
        // A program that ended without an exit code counts as failed too.
        return result.exitCode.value_or(-1);
    });
    const int exitCode = program.Wait();
    // This has to come before the check for a failure, which 77 would pass as well.
    if (exitCode == Unprepared)
        GTEST_SKIP() << "no mount namespace";
    EXPECT_NE(exitCode, 0);
    EXPECT_THAT(Testing::ReadFile(told.ToString()), HasSubstr("setting.toml"));
    EXPECT_EQ(readSettings()["A"], "old");
}

TEST_F(ProgramTest, MissingIconsEndTheStartWithABoxAndExitCodeZero)
{
    // The program looks for its images beside its own file. The copy finds the linked fonts there
    // but no images, so the start gets as far as the icons and fails on them.
    FileSystem::CopyFile(GetBuiltPath("Sprevik"), Home / "Sprevik.copy");
    std::filesystem::create_symlink(GetBuiltPath("fonts"), Home / "fonts");

    Testing::ProgramDriver program({.arguments = {Home / "Sprevik.copy"}});
    program.WaitForNativeDialog();
    program.SaveScreenshot(screenshot("failed-start"));
    EXPECT_EQ(program.AnswerMessageBox(), "Sprevik");
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_THAT(ReadProgramLogs(), HasSubstr(Home / "images/click.png"));
}

TEST_F(ProgramTest, ACrashLeavesADumpAndAnotherProcessTellsTheUser)
{
    const std::string opened = installFileManager();
    const Path folder = GetUserSettingsFolder() / "logs/dump";
    SprevikDriver::TurnOffPrompts();
    SprevikDriver sprevik;
    sprevik.PassStartup();
    // The folder is removed while the program runs, so the crash has to create it again and the
    // one dump found later comes from this crash.
    FileSystem::RemoveAll(folder);

    kill(sprevik.GetProcess().GetId(), SIGSEGV);
    // An ordinary exit code instead of death by the signal shows that the program handled the
    // signal itself.
    EXPECT_EQ(sprevik.WaitForExit(), 255);
    const List<Path> dumps = FileSystem::GetFiles(folder);
    ASSERT_THAT(dumps,
        ElementsAre(
            testing::Property(&Path::GetFileName, MatchesRegex("Sprevik-1\\.0\\.2\\.11-[0-9]{8}-[0-9]{6}\\.dmp"))));
    EXPECT_THAT(FileSystem::ReadAllBytes(dumps.front()), ContainsRegex("Signal: SIGSEGV\n.*Backtrace:\n.*QuillonMain"));

    // The file manager appends to its log, so the exact match also shows that it was started just
    // once, with the dump folder as its one argument.
    EXPECT_TRUE(Testing::WaitUntil([&] { return Testing::ReadFile(opened) == String::Format("<{}>", folder); }));
    // The crashed process has already ended here, so the box on the desktop belongs to another
    // one.
    EXPECT_TRUE(Testing::WaitUntil([&] {
        const auto active = sprevik.GetDesktop().GetActiveWindow();
        return active && active->isNativeDialog && active->title == "Sprevik";
    }));
}

// The data folder keeps each deck that a project has drawn or recorded. A start prunes those of every project, also of
// one that it does not open and of one whose file is gone, to the few used last, and leaves what another program uses.
// The sounds' folder that earlier versions shared goes too.
TEST_F(ProgramTest, AStartPrunesTheDeckFoldersOfEveryProjectButThoseInUse)
{
    // Of seven decks the three used last stay, 4 to 6, and 0 to 3 have to go.
    constexpr int Decks = 7;
    const Path closed = GetProjectDataFolder() / "3f2c1d70-0000-4000-8000-000000000001";
    const Path usedElsewhere = GetProjectDataFolder() / "3f2c1d70-0000-4000-8000-000000000002";
    makeDeckFolders(closed, Decks);
    makeDeckFolders(usedElsewhere, Decks);
    // A folder that is not named like a deck is not the pruning's to remove.
    FileSystem::CreateDirectories(closed / "Slides/notes");
    // Another program shows the pictures of the oldest deck.
    const std::optional<FolderUse> shown = FolderUse::TryTake(usedElsewhere / "Slides" / deckName(0));
    ASSERT_TRUE(shown);
    const Path sharedSounds = GetWorkingFolder() / "emb_audio";
    FileSystem::CreateDirectories(sharedSounds);
    FileSystem::WriteAtomically(sharedSounds / "slide_1.wav", "RIFF");
    // The ages are set after the sound is written, because writing it would make the folder look
    // new again.
    for (const Path& entry : {sharedSounds / "slide_1.wav", sharedSounds})
        std::filesystem::last_write_time(entry.c_str(), hoursAgo(48));

    SprevikDriver::TurnOffPrompts();
    SprevikDriver sprevik;
    sprevik.PassStartup();
    // Pruning may still be going on when the main window is there, so each list gets up to a
    // minute to settle. A failure prints what the folder holds instead.
    const auto comesTo = [](const Path& project, const char* kind, const std::vector<String>& expected) {
        const bool isReached = Testing::WaitUntil(
            [&] { return listDeckFolders(project, kind) == List<String>(expected.begin(), expected.end()); },
            std::chrono::minutes(1));
        EXPECT_TRUE(isReached) << project / kind << ": " << PrintToString(listDeckFolders(project, kind));
    };
    comesTo(closed, "Slides", {deckName(4), deckName(5), deckName(6), "notes"});
    comesTo(closed, "Previews", {deckName(4), deckName(5), deckName(6)});
    // Deck 0 stays in addition to the three newest, not in place of one of them.
    comesTo(usedElsewhere, "Slides", {deckName(0), deckName(4), deckName(5), deckName(6)});
    // Only the Slides folder of deck 0 was taken, so its Previews folder is pruned like any other.
    comesTo(usedElsewhere, "Previews", {deckName(4), deckName(5), deckName(6)});
    EXPECT_TRUE(Testing::WaitUntil([&] { return !FileSystem::Exists(sharedSounds); }, std::chrono::minutes(1)));
    EXPECT_EQ(sprevik.Quit(), 0);
    EXPECT_TRUE(FileSystem::IsFile(usedElsewhere / "Slides" / deckName(0) / "Slide1.png"));
}
