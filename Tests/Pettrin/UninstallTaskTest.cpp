#include "Pettrin/Tasks/UninstallTask.h"
#include "Pettrin/Windows/UnpettrinDialog.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/ProductLook.h"
#include "Tests/Pettrin/InstallerTest.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Testing {

using FileSystem::Exists;
using Property::Value;
using namespace Quillon;
using namespace testing;

namespace {

class UninstallTaskTest : public InstallerTest {
protected:
    UninstallTaskTest() { record(m_userFolder); }

    static void record(const Path& folder, Scope scope = Scope::ThisUser)
    {
        write(GetUninstallInfoPath(ProductKeyName, scope),
            Value::CreateObject({{"InstallDirectory", folder.ToString()}}).ToTomlString());
    }

    static void recordContent(const List<Path>& files)
    {
        Value record = files;
        record.Append(7);
        write(GetInstalledResourcesFilePath(), record.ToJsonString());
    }

    const Path m_list = m_userFolder / "installed.txt";
    const Path m_library = GetDocumentsFolder();
};

TEST_F(UninstallTaskTest, YesRemovesOnlyWhatTheProgramCanDoWithout)
{
    for (const char* file : {"setting.toml", "key_setting.toml", "doc_status.toml", "custom_video_template.toml",
             "recent_item.toml", "recent_project.toml", "fav.toml", "logs/log_1.txt", "logs/dump/1.dmp", "guide/a.html",
             ".setting.toml.lock", ".recent_item.toml.lock", ".installed_resouces.json.lock",
             ".recent_project.toml.lock", "open_projects/0123456789abcdef.lock"})
        write(m_userFolder / file);
    write(m_list, "\xEF\xBB\xBFguide/a.html\r\ngone\r\n");
    write(m_library / "ProjectData/1/Slides/1.png");
    write(m_library / "SE/mine.wav");
    {
        // As an export that was killed leaves its sounds.
        TemporaryDirectory sounds("emb_audio", GetWorkingFolder());
        sounds.Keep();
        write(sounds / "slide_1.wav");
    }
    recordContent({write(m_library / "SE/pack/downloaded.wav")});

    EXPECT_EQ(uninstall(MessageBoxResult::Yes), Uninstalled);
    EXPECT_THAT(listFiles(m_userFolder),
        ElementsAre(".recent_project.toml.lock", "fav.toml", "logs/dump/1.dmp", "recent_project.toml"));
    EXPECT_FALSE(Exists(m_userFolder / "guide"));
    EXPECT_THAT(listFiles(m_library), ElementsAre("SE/mine.wav"));
    EXPECT_THAT(listFiles(GetWorkingFolder()), IsEmpty());
    EXPECT_THAT(listFiles(m_home / ".local/share/Trash/files"), IsSupersetOf({"setting.toml", "downloaded.wav"}));
}

// A content install that was killed, part way or once it had made every move but before its record, has put files in
// the library that the record does not name yet, and set the user's earlier ones aside in its hidden folder. Removing
// the downloaded content recovers it first, then takes all that the record names, and leaves the user's own sounds.
// Keeping it, the uninstall recovers it too, since no start of the program may come again: the library is all old, or
// all new with its record and its key in the settings, and nothing hidden is left.
TEST_F(UninstallTaskTest, RecoversWhatAKilledContentInstallLeftWhetherTheContentGoesOrStays)
{
    write(m_library / "SE/mine.wav");
    const Path replaced = m_library / "SE/pack/old.wav";
    const List<Path> files{m_library / "SE/pack/added.wav", m_library / "BGM/pack/新/added.wav", replaced};
    const auto isHidden = [](const Path& folder) { return folder.GetFileName().starts_with("."); };
    // Once old.wav waits aside, and at the record, which is written in the settings folder after the last move.
    const struct {
        Path folder;
        int rename;
        bool isNew;
    } kills[] = {{m_library, 5, false}, {GetUserSettingsFolder(), 1, true}};
    for (const MessageBoxResult answer : {MessageBoxResult::Yes, MessageBoxResult::No}) {
        for (const auto& [folder, rename, isNew] : kills) {
            const String where = String::Format("{} {}", answer == MessageBoxResult::Yes, folder);
            recordContent({write(replaced, "old")});
            ASSERT_TRUE(RunInKilledChild([&] {
                StagedInstall staged(m_library, MakeInstalledContentRecorder(nullptr));
                List<String> names{String(InstalledKeyMark) + "pack"};
                for (const Path& file : files) {
                    staged.AddFile(file, [](Stream& output) { output.WriteString("new"); });
                    names.Add(file.ToString());
                }
                const RenameFault fault(folder.ToString(), rename, RenameFault::KillsTheProcess);
                staged.Commit(names);
            }));
            ASSERT_TRUE(std::ranges::any_of(FileSystem::GetDirectories(m_library), isHidden));

            EXPECT_EQ(uninstall(answer), Uninstalled) << where;
            EXPECT_THAT(FileSystem::GetDirectories(m_library), Not(Contains(Truly(isHidden)))) << where;
            if (answer == MessageBoxResult::Yes) {
                EXPECT_THAT(listFiles(m_library), ElementsAre("SE/mine.wav")) << where;
            } else if (!isNew) {
                EXPECT_THAT(listFiles(m_library), ElementsAre("SE/mine.wav", "SE/pack/old.wav")) << where;
                EXPECT_EQ(ReadFile(replaced.ToString()), "old") << where;
            } else {
                EXPECT_THAT(listFiles(m_library),
                    ElementsAre("BGM/pack/新/added.wav", "SE/mine.wav", "SE/pack/added.wav", "SE/pack/old.wav"))
                    << where;
                EXPECT_EQ(ReadFile(replaced.ToString()), "new") << where;
                std::set<String> recorded;
                LoadInstalledResourceFiles(recorded);
                EXPECT_THAT(recorded, IsSupersetOf(files.begin(), files.end())) << where;
                Preferences settings;
                settings.Load();
                EXPECT_THAT(settings.GetInstalledResourceKeys(), Contains("pack")) << where;
            }
            for (const Path& file : FileSystem::GetFiles(m_library, true))
                FileSystem::RemoveFile(file);
            write(m_library / "SE/mine.wav");
            record(m_userFolder);
        }
    }
}

// A content install and the removal of the downloaded content exclude each other from the question on. An install
// begun while the question waits is refused, as the library is held; otherwise it would go on once its record was
// taken, and leave its files in the library with nothing to remove them. A library that is missing is not made for
// the question: an install that makes it meanwhile holds it when the question is answered, and so refuses the
// uninstall before anything goes, as an install that holds the library does from the start, in the program too.
TEST_F(UninstallTaskTest, AContentInstallAndTheUninstallDoNotOverlap)
{
    const Path added = m_library / "SE/pack/added.wav";
    const auto addContent = [&](std::optional<StagedInstall>& staged) {
        staged.emplace(m_library, MakeInstalledContentRecorder(nullptr));
        staged->AddFile(added, [](Stream& output) { output.WriteString("new"); });
    };
    SilentReport report;
    for (const bool removesUserData : {true, false, true}) {
        const bool isMissing = !Exists(m_library);
        write(m_list, "gone\r\n");
        std::optional<StagedInstall> staged;
        std::optional<StagedInstallRefusedException::Cause> refusal;
        const auto uninstallWhileInstalling = [&] {
            RunUninstallTask(Scope::ThisUser, report, [&] {
                try {
                    addContent(staged);
                } catch (const StagedInstallRefusedException& exception) {
                    refusal = exception.GetCause();
                    staged.reset();
                }
                return removesUserData;
            });
        };
        if (isMissing) {
            EXPECT_THAT(uninstallWhileInstalling, ThrowsMessage<IOException>(StartsWith("ほかの Sprevik が")));
            EXPECT_EQ(refusal, std::nullopt);
            EXPECT_TRUE(isRegistered(Scope::ThisUser));
            // Not committed, it takes the library that it made.
            staged.reset();
            EXPECT_FALSE(Exists(m_library));
        } else {
            uninstallWhileInstalling();
            EXPECT_EQ(refusal, StagedInstallRefusedException::Cause::Busy) << removesUserData;
            EXPECT_EQ(listFiles(m_library), List<String>{"SE/mine.wav"}) << removesUserData;
        }
        record(m_userFolder);
        write(m_library / "SE/mine.wav");
    }

    write(m_list, "gone\r\n");
    const Path settings = write(GetSettingFilePath());
    const Path own = m_library / "SE/mine.wav";
    std::optional<StagedInstall> staged;
    addContent(staged);
    EXPECT_THAT([&] { RunUninstallTask(Scope::ThisUser, report, [] { return true; }); },
        ThrowsMessage<IOException>(StartsWith("ほかの Sprevik が")));
    EXPECT_THAT(uninstall(std::nullopt), StartsWith("アンインストールに失敗しました|ほかの Sprevik が"));
    EXPECT_TRUE(isRegistered(Scope::ThisUser));
    EXPECT_THAT((List<Path>{settings, own}), Each(Truly(Exists)));
}

TEST_F(UninstallTaskTest, HostileListsAndLinksLeaveOtherFilesAlone)
{
    const Path outside = m_home / "outside";
    const Path victim = write(outside / "victim");
    const Path neighbour = write(m_library.ToString() + "2/victim");
    const Path ownSound = write(m_library / "SE/mine.wav");
    for (const Path& folder : {m_userFolder, m_library, GetProjectDataFolder(), GetWorkingFolder()}) {
        link(folder / "folder", outside);
        link(folder / "file", victim);
    }
    link(m_userFolder / "logs", outside);
    link(GetProjectDataFolder() / "sound", ownSound);
    write(m_list, String::Format("{}\n../../../outside/victim\nfolder/victim\nnone/../folder/victim\nfile\n", victim));
    recordContent({victim, neighbour, m_library / "../outside/victim", m_library / "folder/victim", m_library / "file",
        "SE/mine.wav", write(m_userFolder / "fav.toml")});

    EXPECT_EQ(uninstall(MessageBoxResult::Yes), Uninstalled);
    EXPECT_THAT((List<Path>{victim, neighbour, ownSound, m_userFolder / "fav.toml"}), Each(Truly(Exists)));
}

TEST_F(UninstallTaskTest, NeedsAnEntryWithAnAbsoluteFolder)
{
    constexpr const char* Failure = "アンインストールに失敗しました|インストール情報の取得に失敗しました";
    EXPECT_EQ(uninstall(std::nullopt, Scope::AllUsers), Failure);
    for (const char* folder : {"", "relative"}) {
        record(folder);
        EXPECT_EQ(uninstall(std::nullopt), Failure);
        EXPECT_TRUE(isRegistered(Scope::ThisUser));
    }
}

TEST_F(UninstallTaskTest, AFailureLeavesWhatAnotherTryNeeds)
{
    FileSystem::CreateDirectories(m_list);
    EXPECT_THAT(uninstall(std::nullopt), StartsWith("アンインストールに失敗しました"));

    FileSystem::RemoveAll(m_list);
    write(m_list, "Pettrin\r\nstuck\r\n");
    write(m_userFolder / "Pettrin");
    write(m_userFolder / "stuck");
    const Path brokenTrash = write(m_home / ".local/share/Trash");
    EXPECT_THAT(uninstall(MessageBoxResult::No),
        AllOf(StartsWith("アンインストールに失敗しました"), HasSubstr("stuck:"), Not(HasSubstr("Pettrin:"))));
    EXPECT_TRUE(Exists(m_list));

    FileSystem::RemoveFile(brokenTrash);
    EXPECT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
    EXPECT_THAT(listFiles(m_userFolder), IsEmpty());
}

TEST_F(UninstallTaskTest, AFileOutOfReachDoesNotCountAsRemoved)
{
    // Unlike a folder without permissions, a loop stops root too.
    link(m_userFolder / "guide", "guide");
    write(m_list, "guide/a.html\r\n");
    EXPECT_THAT(
        uninstall(MessageBoxResult::No), AllOf(StartsWith("アンインストールに失敗しました"), HasSubstr("a.html:")));
    EXPECT_TRUE(isRegistered(Scope::ThisUser));
}

TEST_F(UninstallTaskTest, DecliningTheRightsKeepsTheUsersData)
{
    record(GetInstallFolder(Scope::AllUsers), Scope::AllUsers);
    const Path settings = write(GetSettingFilePath());
    setPkexec("exit 126");
    EXPECT_EQ(uninstall(MessageBoxResult::Yes, Scope::AllUsers),
        "アンインストールがキャンセルされました|アンインストール作業を終了します");
    EXPECT_TRUE(Exists(settings));
}

TEST_F(UninstallTaskTest, WithoutATrashOnlyTheUsersDataStays)
{
    const TemporaryDirectory volume("sprevik", "/dev/shm");
    setVariable("TMPDIR", volume.GetPath());
    link(m_library, volume / "library");
    const Path cache = write(volume / "library/ProjectData/1/preview.mp4");
    write(GetWorkingFolder() / "1.wav");
    write(volume / "program/a");
    write(volume / "program/installed.txt", "a\r\n");
    record(volume / "program");

    EXPECT_EQ(uninstall(MessageBoxResult::Yes), Uninstalled);
    EXPECT_THAT(FileSystem::GetFiles(volume.GetPath(), true), ElementsAre(cache));
}

TEST_F(UninstallTaskTest, AWindowThatGoesBeforeItsQuestionAnswersNo)
{
    const Path settings = write(GetSettingFilePath());
    CreateGUIManager();
    MakePtr<UnpettrinDialog>(Scope::ThisUser);
    GUI::GUIManager::DestroyInstance();

    EXPECT_FALSE(isRegistered(Scope::ThisUser));
    EXPECT_TRUE(Exists(settings));
}

}

}
