/*
 * Tests the application object without windows, from packing version numbers to its exit, together
 * with the log folder, deck import, sound libraries and favourites. Work done on pool threads
 * reports back through calls posted to the GUI thread, so tests process those calls themselves
 * before they judge the result. Lists are cleared before they are loaded again, which proves that
 * the values come from the file and not from memory.
 */
#include "QuillonLib/App/LogFolder.h"
#include "QuillonLib/App/StartupExceptions.h"
#include "QuillonLib/App/Version.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "Tests/QuillonLib/App/AppTest.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Threads/GuiThread.h"

#include <filesystem>

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

TEST(Version, PacksAndFormats)
{
    for (const auto& [text, packed] : std::map<String, std::int64_t>{{"1.0.2.11", 10002110}, {"1.0.3", 10003000},
             {"2", 20000000}, {"1.0.2.11.5", 10002110}, {"1.x. 2b.11", 10002110}, {"1.0.0.100", 10001000}, {"", 0}})
        EXPECT_EQ(PackVersion(text), packed) << text;
    // A part too large for a number is refused, unlike one that is merely not numeric.
    EXPECT_THROW(PackVersion("99999999999999999999"), InvalidFormatException);
    // The last digit lies below the fourth part and is dropped: 123, 45, 67, 89 and a remaining 9.
    EXPECT_EQ(FormatVersion(1234567899), "123.45.67.89");
}

// The start-up checks LibreOffice and says so, also when the check fails.
TEST(StartupTexts, NameThePresentationProgram)
{
    const FailedToConnectPPTException failure("Impress is not installed");
    const std::map<String, std::pair<String, String>> texts = {
        {"progress", {String(FailedToConnectPPTException::CheckingText), "LibreOffice の確認中..."}},
        {"failure", {failure.GetUserText(), "LibreOffice への接続に失敗しました。LibreOffice Impress が"}},
    };
    for (const auto& [step, text] : texts) {
        SCOPED_TRACE(step);
        EXPECT_THAT(text.first, AllOf(StartsWith(text.second), Not(HasSubstr("PowerPoint"))));
    }
    EXPECT_THAT(failure.GetUserText(), EndsWith("ご参照ください。\r\nImpress is not installed"));
}

TEST_F(AppTest, ExitLetsTasksFinishDropsTheirCallsAndSaves)
{
    const std::string settings = GetSettingFilePath().ToString();
    bool sawExitBegin = false;
    bool sawApplication = false;
    // The task has to be started before Exit, which is then expected to wait for it.
    ThreadPool::Spawn([&] {
        // Exit saves the preferences first, and only then waits for the workers.
        sawExitBegin = Testing::WaitUntil(
            [&] { return Testing::ReadFile(settings).find("EditorFontSize = 20") != std::string::npos; });
        sawApplication = QuillonApplication::HasInstance();
        // This call is posted during the exit and must be dropped. Processing the calls after Exit
        // would run it and fail the test if it were still queued.
        GuiThread::Post([] { ADD_FAILURE(); });
    });
    app().GetPreferences().SetEditorFontSize(20);
    Exit();
    GUI::Application::ProcessAsyncCalls();

    EXPECT_TRUE(sawExitBegin);
    EXPECT_TRUE(sawApplication);
    EXPECT_FAILURE(app(), std::logic_error, "Quillon Application is not initialized. Please call Quillon::Init()");
    EXPECT_THROW(Exit(), std::logic_error);
}

TEST_F(AppTest, ExitKeepsTheNewest200LogsAndAllDumps)
{
    const Path logs = GetLogFolder("Sprevik");
    const auto writeAged = [&](const String& name, int hours) {
        const std::string file = Home.Write(Path(Home.GetPath()).GetRelativePath(logs / name), "");
        std::filesystem::last_write_time(file, std::chrono::file_clock::now() - std::chrono::hours(hours));
    };
    // Each file is named after its age in hours. Number 199 stays and 200 goes although 200 files
    // remain, so one place is taken by a log that this loop did not write.
    for (int hours = 1; hours <= 201; ++hours)
        writeAged(std::to_string(hours), hours);
    // By far the oldest file, but it lies in the dump folder, where the limit does not apply.
    writeAged("dump/old.dmp", 1000);
    Exit();

    EXPECT_THAT(FileSystem::GetFiles(logs), AllOf(SizeIs(200), Contains(logs / "199"), Not(Contains(logs / "200"))));
    EXPECT_TRUE(FileSystem::IsFile(logs / "dump/old.dmp"));
}

TEST_F(AppTest, ChangesTheEditorBetweenItsTwoEvents)
{
    String seen;
    app().ProjectChanging.Add(this, [&] { seen += app().CurrentProjectEditor() ? "(open " : "(none "; });
    app().ProjectChanged.Add(this, [&] { seen += app().CurrentProjectEditor() ? "open)" : "none)"; });
    const auto editor = std::make_shared<ProjectEditor>(nullptr);
    // Setting the editor that is already current raises no event, so four calls give two pairs. In
    // each pair the first event still sees the old editor and the second sees the new one.
    for (const QuillonApplication::EditorPtr& next : {editor, editor, {}, {}})
        app().SetProjectEditor(next);
    EXPECT_EQ(seen, "(none open)(open none)");
}

TEST_F(AppTest, ImportCallsExactlyOneCallback)
{
    const auto import = [&](const std::vector<Testing::TestSlide>& slides) {
        List<String> calls;
        QuillonApplication::CreateProjectFromPPT(
            Testing::WriteDeck(Home / "deck.pptx", slides), progress,
            [&](const auto& editor) { calls.Add(editor->GetProject() ? "project" : "empty"); },
            [&](const auto& failure) { calls.Add("error " + failure.text); });
        // The callbacks are posted to this thread, so they arrive only while it processes its
        // calls.
        EXPECT_TRUE(Testing::WaitUntil([&] {
            GUI::Application::ProcessAsyncCalls();
            return !calls.IsEmpty();
        }));
        // Lets a second callback, if there were one, arrive before the list is returned.
        finishBackgroundWork();
        return calls;
    };
    EXPECT_THAT(import({{.title = "A"}}), ElementsAre("project"));
    EXPECT_THAT(import({}), ElementsAre(MatchesRegex("error .+")));
    // Importing hands the editor to the callback and does not make it the current one.
    EXPECT_FALSE(app().CurrentProjectEditor());
}

TEST_F(AppTest, ScansTheLibrariesIntoAliasedKeys)
{
    // Only three of these count as sounds: capitals in the extension do not matter, but a.aac and
    // the file named wav without an extension are left out.
    for (const char* name : {"SE/Click.WAV", "SE/a.aac", "SE/b.acc", "SE/sub/c.mp3", "SE/wav"})
        writeFile(inLibrary(name), "");
    List<String> calls;
    const auto onItems = [&](const AudioItemList& items) {
        calls.Add("items");
        for (const auto& item : items)
            calls.Add(item->GetPath() + " " + item->GetName());
    };
    const auto scan = [&](auto load) {
        (app().*load)(onItems, [&] { calls.Add("done"); });
        finishBackgroundWork();
        return std::exchange(calls, {});
    };

    EXPECT_THAT(scan(&QuillonApplication::LoadSeLibrary),
        ElementsAre(
            "items", "%SE_LIB%/Click.WAV Click.WAV", "%SE_LIB%/b.acc b.acc", "%SE_LIB%/sub/c.mp3 c.mp3", "done"));
    // The BGM folder does not exist yet. A library without sounds reports no items, only that the
    // scan is done.
    EXPECT_THAT(scan(&QuillonApplication::LoadBgmLibrary), ElementsAre("done"));
    writeFile(inLibrary("BGM/m.m4a"), "");
    EXPECT_THAT(scan(&QuillonApplication::LoadBgmLibrary), ElementsAre("items", "%BGM_LIB%/m.m4a m.m4a", "done"));
}

// Other programs add and remove favourites in the same file while this one runs: a change keeps theirs, and two
// programs that add many at once keep all of both.
TEST_F(AppTest, FavouritesThatAnotherProgramChangedMeanwhileStay)
{
    writeFile(GetFavoriteFilePath(), "se = ['a', 'b', 'c']");
    app().LoadFavoriteSeItemPaths();
    // Another program takes out "b" and adds "x".
    writeFile(GetFavoriteFilePath(), "se = ['a', 'c', 'x']");
    // Only the difference from the list loaded before is applied to the file: "mine" is new and is
    // added, while "b" was known already and is not brought back.
    app().SetFavoriteKeys({"a", "b", "c", "mine"});
    EXPECT_THAT(app().GetFavoriteKeys(), ElementsAre("a", "c", "x", "mine"));
    // This time "a" is missing from the list, so it is taken out of the file.
    app().SetFavoriteKeys({"c", "x", "mine"});
    app().FavoriteSeItems.clear();
    app().LoadFavoriteSeItemPaths();
    EXPECT_THAT(app().FavoriteSeItems, ElementsAre("c", "x", "mine"));

    constexpr int Added = 60;
    const auto addMany = [](char program) {
        for (int index = 0; index < Added; ++index) {
            List<String> keys = app().GetFavoriteKeys();
            keys.Add(String::Format("%SE_LIB%/{}{}.wav", program, index));
            app().SetFavoriteKeys(keys);
        }
        return 0;
    };
    // Each child changes its own copy of the application's state, so the two share nothing but the
    // file.
    Testing::ChildProcess first([&] { return addMany('a'); });
    Testing::ChildProcess second([&] { return addMany('b'); });
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    app().LoadFavoriteSeItemPaths();
    const List<String> stored = app().FavoriteSeItems;
    // Three favourites from above and 60 from each child make 123. A smaller count would mean that
    // one child had overwritten an addition of the other.
    EXPECT_EQ(stored.Count(), 3 + 2 * Added);
    for (const char program : {'a', 'b'}) {
        for (int index = 0; index < Added; ++index)
            EXPECT_TRUE(stored.Contains(String::Format("%SE_LIB%/{}{}.wav", program, index))) << program << index;
    }
}

TEST_F(AppTest, FavouritesKeepTheirOrderAndSurviveDamage)
{
    app().SaveFavoriteSeItems({"z", "a"});
    app().FavoriteSeItems.clear();
    app().LoadFavoriteSeItemPaths();
    EXPECT_THAT(app().FavoriteSeItems, ElementsAre("z", "a"));

    // Text that cannot be parsed, or that lacks the lower-case key, leaves the current list alone.
    // A key whose value is no list empties it, and entries that are not strings are skipped.
    for (const auto& [text, expected] : std::map<String, List<String>>{{"se = [", {"old"}}, {"SE = ['x']", {"old"}},
             {"se = 1", {}}, {"se = []", {}}, {"se = ['x', 2, 'y']", {"x", "y"}}}) {
        writeFile(GetFavoriteFilePath(), text);
        app().FavoriteSeItems = {"old"};
        app().LoadFavoriteSeItemPaths();
        EXPECT_EQ(app().FavoriteSeItems, expected) << text;
    }
}
