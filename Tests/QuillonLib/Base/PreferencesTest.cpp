#include "QuillonLib/Base/Preferences.h"

#include "QuillonLib/Base/Folders.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/LockWaiter.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/FileCallKiller/FileCallKiller.h"
#include "Tests/Support/GuiThread/TestGuiThread.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/PathMutex.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace testing;
using namespace Quillon;
using namespace Zorlin;

namespace {

struct PreferencesTest : PrivateHome {
    PreferencesTest()
    {
        Store->SettingsChanged.Add(this, [this] { Events += "settings "; });
        Store->RecentSeItemsChanged.Add(this, [this] { Events += "sounds "; });
        Store->PreviewCollapsedChanged.Add(this, [this] { Events += "collapsed "; });
        Store->RecentProjectsChanged.Add(this, [this] { Events += "projects "; });
        Store->EstimatedCaptureClickTimeChanged.Add(this, [this] { Events += "click "; });
    }

    String TakeEvents() { return std::exchange(Events, {}); }

    static std::unique_ptr<Preferences> Reload()
    {
        auto loaded = std::make_unique<Preferences>();
        loaded->Load();
        return loaded;
    }

    std::unique_ptr<Preferences> Store = std::make_unique<Preferences>();
    String Events;
};

}

TEST_F(PreferencesTest, StoresAndAnnouncesOnlyWhatDiffers)
{
    Store->Load();
    Store->SetEditorFontSize(11);
    Store->SetEstimatedCaptureClickTime(0.03f);
    Store->SetCaptureVideoTemplateName("HD  (720p)");
    Store->SetIsPreviewCollapsed(false);
    EXPECT_EQ(Store->Settings.Size(), 1u);
    EXPECT_EQ(TakeEvents(), "");

    Store->SetEditorFontSize(12);
    Store->SetCaptureVideoTemplateName("HD (720p)");
    Store->SetEstimatedCaptureClickTime(0.3f);
    Store->SetIsPreviewCollapsed(true);
    Store->SetLastQlnOpenDirPath("/資料");
    EXPECT_EQ(TakeEvents(), "settings settings click collapsed settings ");

    Store->Save();
    EXPECT_EQ(Reload()->Settings, Store->Settings);
    EXPECT_EQ(Reload()->Settings["FullCaptureSettings"].ToJsonString(),
        R"({"AudioBitrate":192000,"SaveDir":"","VideoBitrate":6000000,"VideoSize":[1920.0,1080.0]})");
    EXPECT_EQ(Store->ShortcutCommands.size(), 31u);
}

TEST_F(PreferencesTest, AGoodFileReplacesTheSettingsAndADamagedOneIsSetAsideAndTold)
{
    FileSystem::WriteAtomically(GetSettingFilePath(), "not = = toml");
    FileSystem::WriteAtomically(GetRecentItemFilePath(), "SE = ['a']\nBGM = 3");
    Store->Load();
    EXPECT_TRUE(Store->Settings.HasMember("FullCaptureSettings"));
    EXPECT_THAT(Store->RecentSeItems, ElementsAre("a"));
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_THAT(Store->TakeLoadProblems(), ElementsAre(HasSubstr("setting.toml.broken")));
    EXPECT_THAT(Store->TakeLoadProblems(), IsEmpty());
    EXPECT_THAT(Store->Save(), IsEmpty());
    EXPECT_EQ(FileSystem::ReadAllBytes(GetSettingFilePath().ToString() + ".broken"), "not = = toml");

    FileSystem::WriteAtomically(GetSettingFilePath(), "EditorFontSize = 20");
    Store->Load();
    EXPECT_FALSE(Store->Settings.HasMember("FullCaptureSettings"));
    EXPECT_EQ(Store->GetEditorFontSize(), 20);
    EXPECT_EQ(TakeEvents(), "settings ");

    // Each would end the program at every start: a header too deep for the parser's stack, and, read whole, a file
    // that never ends.
    FileSystem::WriteAtomically(GetSettingFilePath(), "[" + String(60'000, '.').Replace(".", "a.") + "a]");
    Store->Load();
    EXPECT_THAT(Store->TakeLoadProblems(), ElementsAre(HasSubstr("setting.toml.broken")));
    std::filesystem::create_symlink("/dev/zero", GetSettingFilePath().c_str());
    Store->Load();
    EXPECT_THAT(Store->TakeLoadProblems(), ElementsAre(HasSubstr("setting.toml.broken")));
}

// The settings are read whole at every start, so a longer file is damage, however good its text.
// Killed right after each of its calls that changes an entry of the settings folder, a save leaves the settings either
// old or new, and the next start removes what it left beside them.
TEST_F(PreferencesTest, ASaveKilledAtEachFileCallLeavesOldOrNewSettingsAndTheNextStartNothingElse)
{
    Store->SetEditorFontSize(13);
    ASSERT_THAT(Store->Save(), IsEmpty());
    const auto listSavedFiles = [] {
        List<String> names;
        for (const Path& file : FileSystem::GetFiles(GetUserSettingsFolder(), true))
            names.Add(file.GetFileName());
        return names;
    };
    const List<String> saved = listSavedFiles();
    const Path countFile = Home / "file calls";

    // Until the save ends before the call to kill at.
    int call = 1;
    for (;; ++call) {
        ASSERT_TRUE(Testing::RunInKilledChild([&] {
            Testing::FileCallKiller::Arm({GetUserSettingsFolder()}, call, countFile);
            Store->SetEditorFontSize(14);
            Store->Save();
        }));
        EXPECT_THAT(Reload()->Settings["EditorFontSize"].ToJsonString(), AnyOf("13.0", "14.0")) << "call " << call;
        EXPECT_THAT(listSavedFiles(), ContainerEq(saved)) << "call " << call;
        if (Testing::FileCallKiller::ReadCount(countFile) < call)
            break;
    }
    EXPECT_GE(call, 3);
}

TEST_F(PreferencesTest, ASettingsFileIsReadUpToTheBoundAndSetAsideOneBytePastIt)
{
    const String settings = "EditorFontSize = 20\n# ";
    for (const std::uint64_t bytes : {FileSystem::MaxSettingsFileBytes, FileSystem::MaxSettingsFileBytes + 1}) {
        FileSystem::WriteAtomically(GetSettingFilePath(), settings + String(bytes - settings.size(), 'x'));
        const auto loaded = Reload();
        const bool isPast = bytes > FileSystem::MaxSettingsFileBytes;
        EXPECT_EQ(loaded->GetEditorFontSize(), isPast ? 11 : 20) << bytes;
        EXPECT_THAT(loaded->TakeLoadProblems(), Contains(HasSubstr("setting.toml.broken")).Times(isPast ? 1 : 0));
    }
}

// A project takes its waits from these and saves them, so each is read as a project reads its own: a negative time as
// none, and one without end as if it were not set.
TEST_F(PreferencesTest, ASettingOfSecondsIsReadWithinWhatAProjectHolds)
{
    using Getter = float (Preferences::*)() const;
    const struct {
        StringRef key;
        Getter get;
        float byDefault;
    } settings[]{
        {"DefaultBgmDelay", &Preferences::GetDefaultBgmDelay, 1},
        {"DefaultBlankWaitTime", &Preferences::GetDefaultBlankWaitTime, 0.5f},
        {"DefaultInsertWaitTime", &Preferences::GetDefaultInsertWaitTime, 1},
        {"DefaultSlideStartMaring", &Preferences::GetDefaultSlideStartMaring, 1},
        {"DefaultSlideEndMargin", &Preferences::GetDefaultSlideEndMargin, 1},
        {"PreviewCaptureMinInterval", &Preferences::GetPreviewCaptureMinInterval, 0.1f},
        {"EstimatedCaptureClickTime", &Preferences::GetEstimatedCaptureClickTime, 0.03f},
    };
    const std::optional<float> byDefault;
    const std::pair<StringRef, std::optional<float>> values[]{
        {"-5", 0}, {"inf", byDefault}, {"-inf", byDefault}, {"nan", byDefault}, {"1e30", 1e30f}, {"1e39", byDefault}};
    for (const auto& [text, expected] : values) {
        String file;
        for (const auto& setting : settings)
            file += String::Format("{} = {}\n", setting.key, text);
        FileSystem::WriteAtomically(GetSettingFilePath(), file);
        const auto loaded = Reload();
        EXPECT_THAT(loaded->TakeLoadProblems(), IsEmpty()) << text;
        for (const auto& setting : settings)
            EXPECT_EQ(((*loaded).*setting.get)(), expected.value_or(setting.byDefault)) << setting.key << " " << text;
    }
}

// Others read them later, where a damaged one would only be logged and then saved over.
TEST_F(PreferencesTest, DamagedFavouritesAndKeysAreSetAsideAndToldWithTheSettings)
{
    const String damaged = "x = '''a''''\n[" + String(60'000, '.').Replace(".", "a.") + "a]";
    FileSystem::WriteAtomically(GetFavoriteFilePath(), damaged);
    FileSystem::WriteAtomically(GetKeySettingFilePath(), damaged);
    Store->Load();
    EXPECT_THAT(Store->TakeLoadProblems(),
        ElementsAre(HasSubstr("fav.toml.broken として残してあります"), HasSubstr("key_setting.toml.broken")));
    EXPECT_FALSE(FileSystem::Exists(GetFavoriteFilePath()));
    EXPECT_EQ(FileSystem::ReadAllBytes(GetKeySettingFilePath().ToString() + ".broken"), damaged);

    FileSystem::WriteAtomically(GetFavoriteFilePath(), "se = ['a']");
    FileSystem::WriteAtomically(GetKeySettingFilePath(), "Copy = 'Ctrl+C'");
    Store->Load();
    EXPECT_THAT(Store->TakeLoadProblems(), IsEmpty());
    EXPECT_EQ(FileSystem::ReadAllBytes(GetFavoriteFilePath()), "se = ['a']");
}

TEST_F(PreferencesTest, AnUnusableFolderFailsTheSaveAndTheRestIsOnlyLogged)
{
    Home.Write(".local/share/Sprevik", "a file in the folder's place");
    Store->Load();
    EXPECT_THAT(Store->Save(), SizeIs(2));
    Store->AddRecentProject("/a.qln");
    Store->AddRecentBgmItems("music");
    EXPECT_THAT(Store->RecentProjects(), IsEmpty());
    EXPECT_EQ(TakeEvents(), "");
}

// The saves that nobody waits for are told at once; at the end, only what a start would miss counts as lost.
TEST_F(PreferencesTest, AFailedSaveIsToldAndChangesAreUnsavedOnlyUntilASaveSucceeds)
{
    List<int> failed;
    Store->SaveFailed.Add(this, [&](const List<Preferences::SaveFailure>& failures) { failed.Add(failures.Count()); });
    Store->Load();
    EXPECT_FALSE(Store->HasUnsavedChanges());
    Store->AddInstalledResourceKey("sounds");
    EXPECT_FALSE(Store->HasUnsavedChanges());

    const Path folder = GetSettingFilePath().GetParent();
    const Path aside = Home / "aside";
    std::filesystem::rename(folder.c_str(), aside.c_str());
    Home.Write(".local/share/Sprevik", "a file in the folder's place");
    EXPECT_THAT(Store->Save(), SizeIs(2));
    EXPECT_FALSE(Store->HasUnsavedChanges());
    // The start's own saves answer their failures to the caller.
    Store->SetAtStart("EditorFontSize", 20);
    Store->AddInstalledResourceKey("voices");
    Store->AddRecentSeItems("bell");
    EXPECT_THAT(failed, ElementsAre(2));
    EXPECT_TRUE(Store->HasUnsavedChanges());

    FileSystem::RemoveFile(folder);
    std::filesystem::rename(aside.c_str(), folder.c_str());
    EXPECT_THAT(Store->Save(), IsEmpty());
    EXPECT_FALSE(Store->HasUnsavedChanges());
    EXPECT_THAT(Reload()->GetInstalledResourceKeys(), ElementsAre("sounds", "voices"));
    EXPECT_THAT(failed, SizeIs(1));
}

// The answers to the start's prompts are kept though the program never gets to save at its end; the rest waits.
TEST_F(PreferencesTest, ThePromptsAnswersAreSavedAtOnce)
{
    Store->Load();
    Store->SetIsShowGuideAtStart(false);
    Store->SetIsDontShowKanteloWarning(true);
    Store->SetEditorFontSize(20);
    EXPECT_FALSE(Reload()->GetIsShowGuideAtStart());
    EXPECT_TRUE(Reload()->GetIsDontShowKanteloWarning());
    EXPECT_EQ(Reload()->GetEditorFontSize(), 11);
    EXPECT_EQ(TakeEvents(), "settings settings ") << "the notice's answer is told to nobody";

    Store->SetIsShowGuideAtStart(true);
    EXPECT_TRUE(Reload()->GetIsShowGuideAtStart());
    EXPECT_EQ(Reload()->GetEditorFontSize(), 20) << "a save takes all that is set";
}

TEST_F(PreferencesTest, RecentItemsAreUniqueLimitedAndSavedAtOnce)
{
    for (const char* key : {"a", "b", "c", "a"}) {
        Store->AddRecentSeItems(key);
        Store->AddRecentBgmItems(key);
    }
    EXPECT_THAT(Reload()->RecentBgmItems, ElementsAre("a", "c", "b"));
    EXPECT_EQ(TakeEvents(), "sounds sounds sounds sounds ");

    Store->SetRecentAudioItemMaxCount(2);
    Store->SetRecentAudioItemMaxCount(2);
    EXPECT_EQ(TakeEvents(), "sounds ");
    Store->AddRecentSeItems("d");
    EXPECT_THAT(Reload()->RecentSeItems, ElementsAre("d", "a"));
    EXPECT_THAT(Reload()->RecentBgmItems, ElementsAre("a", "c"));

    // A list of other than texts that another program left is replaced.
    FileSystem::WriteAtomically(GetRecentItemFilePath(), "SE = ['x', 3]\nBGM = ['y']");
    Store->AddRecentSeItems("e");
    EXPECT_THAT(Reload()->RecentSeItems, ElementsAre("e", "d"));
    EXPECT_THAT(Reload()->RecentBgmItems, ElementsAre("a", "c"));
}

TEST_F(PreferencesTest, KeepsTheTenNewestProjects)
{
    FileSystem::WriteAtomically(GetRecentProjectFilePath(), "project = ['/a', 5, '/A']");
    Store->AddRecentProject("");
    Store->AddRecentProject("/A");
    EXPECT_THAT(Store->RecentProjects(), ElementsAre("/A", "/a"));
    EXPECT_EQ(TakeEvents(), "projects ");

    for (int i = 0; i < 9; ++i)
        Store->AddRecentProject(std::to_string(i));
    EXPECT_THAT(Store->RecentProjects(), AllOf(SizeIs(10), Contains("/A"), Not(Contains("/a"))));
}

// A worker's key is on the disk when the call returns, since the record that holds it may go next; the GUI thread
// takes it into the settings later, and no save of its own in between loses it.
TEST_F(PreferencesTest, AWorkersInstalledKeyIsSavedAtOnceAndStoredOnTheGuiThread)
{
    Testing::TestGuiThread gui;
    Store->AddInstalledResourceKey("sounds");
    EXPECT_EQ(TakeEvents(), "settings ");

    Testing::RunOnWorker([&] {
        EXPECT_TRUE(Store->AddInstalledResourceKey("sounds"));
        EXPECT_TRUE(Store->AddInstalledResourceKey("voices"));
    });
    EXPECT_THAT(Reload()->GetInstalledResourceKeys(), ElementsAre("sounds", "voices"));
    EXPECT_THAT(Store->GetInstalledResourceKeys(), ElementsAre("sounds"));
    EXPECT_EQ(TakeEvents(), "");
    Store->SetEditorFontSize(12);
    EXPECT_THAT(Store->Save(), IsEmpty());
    EXPECT_THAT(Reload()->GetInstalledResourceKeys(), ElementsAre("sounds", "voices"));
    EXPECT_EQ(Reload()->GetEditorFontSize(), 12);
    TakeEvents();
    gui.RunPostedCalls();
    EXPECT_EQ(TakeEvents(), "settings settings ");
    EXPECT_THAT(Reload()->GetInstalledResourceKeys(), ElementsAre("sounds", "voices"));

    Testing::RunOnWorker([&] { Store->AddInstalledResourceKey("music"); });
    Store.reset();
    gui.RunPostedCalls();
    EXPECT_EQ(TakeEvents(), "");
}

// Two programs that save their settings keep what each changed: the settings that each set or took out, and every key
// that each installed, also when both save many times at the same moment. Where both set one, the later save wins.
TEST_F(PreferencesTest, TwoProgramsThatSaveKeepWhatEachChanged)
{
    Store->SetAtStart("Shared", 1);
    Store->SetAtStart("Gone", 1);
    const auto other = Reload();
    Store->SetEditorFontSize(14);
    Store->SetAtStart("Gone", nullptr);
    EXPECT_TRUE(Store->AddInstalledResourceKey("sounds"));
    other->SetDefaultBgmDelay(3);
    other->Settings["Shared"] = 2;
    EXPECT_TRUE(other->AddInstalledResourceKey("voices"));
    EXPECT_THAT(other->Save(), IsEmpty());
    EXPECT_FALSE(other->HasUnsavedChanges());

    const auto found = Reload();
    EXPECT_EQ(found->GetEditorFontSize(), 14);
    EXPECT_EQ(found->GetDefaultBgmDelay(), 3);
    EXPECT_EQ(found->Settings.GetInt("Shared", 0), 2);
    EXPECT_FALSE(found->Settings.HasMember("Gone"));
    EXPECT_THAT(found->GetInstalledResourceKeys(), UnorderedElementsAre("sounds", "voices"));

    // Each program adds its keys while the other saves.
    constexpr int Keys = 40;
    const auto addKeys = [](char program) {
        Preferences store;
        store.Load();
        for (int key = 0; key < Keys; ++key) {
            if (!store.AddInstalledResourceKey(String::Format("{}{}", program, key)))
                return 1;
        }
        return 0;
    };
    Testing::ChildProcess first([&] { return addKeys('a'); });
    // Started without the session's runtime folder, as under su or a bare ssh.
    Testing::ChildProcess second([&] { return unsetenv("XDG_RUNTIME_DIR") == 0 ? addKeys('b') : 1; });
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const List<String> keys = Reload()->GetInstalledResourceKeys();
    for (const char program : {'a', 'b'}) {
        for (int key = 0; key < Keys; ++key)
            EXPECT_TRUE(keys.Contains(String::Format("{}{}", program, key))) << program << key;
    }
}

// A program that saves a file which another program is saving waits for it, however it was started, and then keeps
// what that one saved: the settings, the recent sounds and the recent projects. The one that saves first writes the
// file as it lets go of the lock.
TEST_F(PreferencesTest, ASaveWaitsForAnotherProgramsSaveOfTheFileAndKeepsIt)
{
    constexpr int Unprepared = 77;
    const struct {
        const char* name;
        std::function<bool()> start;
    } starts[] = {
        {"without a runtime folder", [] { return unsetenv("XDG_RUNTIME_DIR") == 0; }},
        {"with a read-only runtime folder", [] { return Testing::MountReadOnly(std::getenv("XDG_RUNTIME_DIR")); }},
    };
    const struct {
        Path (*getFile)();
        std::function<void(Preferences&)> save;
        const char* savedFirst;
        std::function<List<String>()> found;
        List<String> expected;
    } saves[] = {
        {GetSettingFilePath, [](Preferences& store) { store.AddInstalledResourceKey("b"); },
            "InstalledResourceKeys = ['a']", [] { return Reload()->GetInstalledResourceKeys(); }, {"a", "b"}},
        {GetRecentItemFilePath, [](Preferences& store) { store.AddRecentSeItems("b"); }, "SE = ['a']",
            [] { return Reload()->RecentSeItems; }, {"b", "a"}},
        {GetRecentProjectFilePath, [](Preferences& store) { store.AddRecentProject("b"); }, "project = ['a']",
            [] {
                List<String> projects;
                for (const Path& project : Reload()->RecentProjects())
                    projects.Add(project.ToString());
                return projects;
            },
            {"b", "a"}},
    };
    for (const auto& [name, start] : starts) {
        for (const auto& [getFile, save, savedFirst, found, expected] : saves) {
            const Path file = getFile();
            std::error_code ignored;
            std::filesystem::remove(file.c_str(), ignored);
            std::optional<PathMutex> lock;
            Testing::HoldingChild first(
                [&] { lock.emplace(file); }, [&] { FileSystem::WriteAtomically(file, savedFirst); });
            ASSERT_TRUE(first.HasTaken());
            Testing::ChildProcess other([&] {
                if (!start())
                    return Unprepared;
                Preferences store;
                store.Load();
                save(store);
                return 0;
            });
            const Testing::LockWait wait = Testing::WaitUntilWaitingForLock(other.GetId());
            EXPECT_EQ(first.Release(), 0);
            const int answer = other.Wait();
            if (answer == Unprepared)
                continue;
            const String where = String::Format("{} {}", file.GetFileName(), name);
            EXPECT_EQ(wait, Testing::LockWait::Waiting) << where;
            EXPECT_EQ(answer, 0) << where;
            EXPECT_THAT(found(), ElementsAreArray(expected)) << where;
        }
    }
}
