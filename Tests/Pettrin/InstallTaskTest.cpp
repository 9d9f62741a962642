#include "Pettrin/Tasks/FileList.h"
#include "Pettrin/Tasks/SourceFolder.h"
#include "Pettrin/Tasks/System.h"
#include "Pettrin/Tasks/UserData.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstallationLock.h"
#include "Tests/Pettrin/InstallerTest.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/LockWaiter.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/FileCallKiller/FileCallKiller.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fstream>
#include <thread>

namespace Testing {

using FileSystem::Exists;
using namespace testing;

namespace {

using InstallTaskTest = InstallerTest;

TEST_F(InstallTaskTest, RecordsWhatTheListNamesAndGoesOnAfterAFailure)
{
    for (const char* file : {"a b.txt", "tree/z", "tree/sub/音.wav", "--comment", "blocked"})
        write(m_source / file);
    write(m_source / "install.txt",
        "\xEF\xBB\xBF"
        "a b.txt\r\n\n--comment\nmissing\nblocked\ntree");
    FileSystem::CreateDirectories(m_userFolder / "blocked");

    ProgramDriver task({.arguments = {(m_source / TaskProgramName).ToString(), (m_userFolder / "x/..").ToString()}});
    EXPECT_EQ(finish(task, "failed"),
        "インストールに失敗しました|次のものをインストールできませんでした。\r\nblocked:Is a directory\r\n");
    EXPECT_EQ(
        ReadFile((m_userFolder / "installed.txt").ToString()), "a b.txt\r\nblocked\r\ntree/sub/音.wav\r\ntree/z\r\n");
    EXPECT_THAT(
        listFiles(m_userFolder), ElementsAre("a b.txt", "installed.txt", "tree/sub/音.wav", "tree/z", "uninstall"));
    EXPECT_EQ(ReadUninstallInfo(ProductKeyName, Scope::ThisUser).value().Version, "");
}

// However long the reasons, they wrap within the window's margins.
TEST_F(InstallTaskTest, ALongReasonStaysWithinTheWindow)
{
    const String folder = "インストールできないファイルを入れたとても長い名前のフォルダー";
    const String line = folder + "/" + folder + "/blocked";
    write(m_source / line);
    write(m_source / "install.txt", line);
    FileSystem::CreateDirectories(m_userFolder / line);

    ProgramDriver task({.arguments = {(m_source / TaskProgramName).ToString(), m_userFolder.ToString()}});
    const Zorlin::Property::Value page = task.WaitForWidget("finishPage");
    EXPECT_LE(page["MessageArea"].ToRectF().Right(), page["Size"].ToSizeF().width - 60);
    EXPECT_EQ(finish(task, "long-reason"),
        "インストールに失敗しました|次のものをインストールできませんでした。\r\n" + line + ":Is a directory\r\n");
}

// Without the uninstaller, which the entry would lead to, there is no entry.
TEST_F(InstallTaskTest, FailuresOfTheElevatedProcessReachThePage)
{
    write(m_source / "install.txt", "-- nothing\n");
    FileSystem::RemoveFile(m_source / WizardName);
    EXPECT_EQ(install(Scope::AllUsers),
        "インストールに失敗しました|次のものをインストールできませんでした。\r\nuninstall:No such file or "
        "directory\r\nアンインストール情報の登録に失敗しました (No such file or directory)\r\n");
    EXPECT_EQ(FileSystem::ReadAllBytes(GetInstallFolder(Scope::AllUsers) / "installed.txt"), "");
    EXPECT_FALSE(isRegistered(Scope::AllUsers));

    FileSystem::RemoveFile(m_source / "install.txt");
    EXPECT_EQ(install(Scope::AllUsers),
        String::Format("インストールに失敗しました|{}/install.txtが見つかりませんでした。", m_source));
}

// A list that is a link is refused as one, wherever it leads, and not taken for a missing list.
TEST_F(InstallTaskTest, AListThatIsALinkIsRefusedAsALink)
{
    const Path list = m_source / "install.txt";
    write(m_source / "real list.txt", "terms.txt\n");
    write(m_machine / "outside/list.txt", "terms.txt\n");
    for (const Path& target : List<Path>{m_source / "real list.txt", m_machine / "outside/list.txt",
             m_machine / "nothing", m_machine / "outside"}) {
        FileSystem::RemoveAll(list);
        link(list, target);
        for (const Scope scope : {Scope::ThisUser, Scope::AllUsers}) {
            EXPECT_EQ(install(scope),
                String::Format("インストールに失敗しました|{}はリンクのため読み込みません。", list.ToNativeString()))
                << target;
        }
    }
}

TEST_F(InstallTaskTest, AllUsersMayUseTheCopiesAndNotChangeThem)
{
    namespace fs = std::filesystem;
    const struct {
        StringRef source;
        int before;
        StringRef copy;
        int after;
    } cases[] = {{"Pettrin", 0777, "Pettrin", 0755}, {"Ambrel", 0700, "uninstall", 0755},
        {"terms.txt", 0600, "terms.txt", 0644}};
    setInstallList("terms.txt");
    for (const auto& file : cases)
        fs::permissions((m_source / file.source).c_str(), static_cast<fs::perms>(file.before));

    ASSERT_EQ(install(Scope::AllUsers), Installed);
    for (const auto& file : cases) {
        const Path copy = GetInstallFolder(Scope::AllUsers) / file.copy;
        EXPECT_EQ(static_cast<int>(fs::status(copy.c_str()).permissions()), file.after) << copy;
    }
    // Also the folder, which a first installation puts together where only its owner may look.
    EXPECT_EQ(static_cast<int>(fs::status(GetInstallFolder(Scope::AllUsers).c_str()).permissions()), 0755);
}

TEST_F(InstallTaskTest, MakesNoShortcutWithoutADesktop)
{
    FileSystem::RemoveAll(m_home / "Desktop");
    setInstallList("");
    ASSERT_EQ(install(), Installed);
    EXPECT_THAT(FileSystem::GetFiles(m_home, false), IsEmpty());
    EXPECT_FALSE(Exists(m_home / "Desktop"));
}

TEST_F(InstallTaskTest, ChangesNothingWithoutTheRights)
{
    setPkexec("exit 126");
    EXPECT_EQ(install(Scope::AllUsers), "インストールがキャンセルされました|インストール作業を終了します");
    setPkexec("exit 127");
    EXPECT_EQ(install(Scope::AllUsers), "インストールに失敗しました|管理者権限を取得できませんでした");
    EXPECT_FALSE(Exists(m_root));
    EXPECT_THAT(listFiles(m_home / "Desktop"), IsEmpty());
    EXPECT_EQ(Process::Run({.arguments = {(m_source / TaskProgramName).ToString()}}).exitCode, 255);
}

TEST_F(InstallTaskTest, WorksThroughTheRealPkexec)
{
    // It gets a system bus, an authority and a home folder of its own, which only root can arrange.
    constexpr StringRef Isolation = "unshare --mount --pid --fork --mount-proc --kill-child";
    const String probe = String::Format("test -u /usr/bin/pkexec && {} true", Isolation);
    if (Process::Run({.arguments = {"sh", "-c", probe}, .isSilent = true}).exitCode != 0)
        GTEST_SKIP() << "needs pkexec, and root's right to create namespaces";
    const Path session = write(m_machine / "session.sh", R"(set -e
        mount -t tmpfs none /run
        mount -t tmpfs none /root
        mkdir /run/dbus
        dbus-daemon --system --fork >&2
        /usr/lib/polkit-1/polkitd --no-debug >&2 &
        gdbus wait --system --timeout 60 org.freedesktop.PolicyKit1
        /usr/bin/pkexec "$@")");
    // pkexec refuses to be a child of process 1, hence the second shell.
    setPkexec(String::Format("exec {} sh -c 'sh \"$@\"; exit' sh '{}' \"$@\"", Isolation, session));
    setInstallList("");

    EXPECT_EQ(install(Scope::AllUsers), Installed);
    EXPECT_TRUE(Exists(GetInstallFolder(Scope::AllUsers) / TaskProgramName));
    EXPECT_EQ(uninstall(MessageBoxResult::No, Scope::AllUsers), Uninstalled);
    EXPECT_THAT(listFiles(GetInstallFolder(Scope::AllUsers)), ElementsAre("uninstall"));
}

// Killed as it replaces an earlier installation with one of other files, here while it retries blocked ones: the list
// names every file that either put there, so that uninstalling removes them all.
TEST_F(InstallTaskTest, AKilledInstallationLeavesNoFileThatTheUninstallerMisses)
{
    write(m_source / "earlier.txt");
    setInstallList("earlier.txt\n");
    ASSERT_EQ(install(), Installed);

    write(m_source / "new/a.txt");
    // Each takes five attempts a tenth of a second apart, which leaves time to kill the task in between.
    for (const char* blocked : {"new/blocked 1", "new/blocked 2", "new/blocked 3", "new/blocked 4"}) {
        write(m_source / blocked);
        FileSystem::CreateDirectories(m_userFolder / blocked);
    }
    setInstallList("new\n");
    {
        ProgramDriver task({.arguments = {(m_source / TaskProgramName).ToString(), m_userFolder.ToString()}});
        ASSERT_TRUE(WaitUntil([&] { return Exists(m_userFolder / "new/a.txt"); }));
        task.GetProcess().Kill();
    }
    ASSERT_THAT(ReadFile((m_userFolder / "installed.txt").ToString()), HasSubstr("earlier.txt"));
    EXPECT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
    EXPECT_THAT(listFiles(m_userFolder), ElementsAre("uninstall"));
}

// A copy that was killed part way, as a re-installation replaced the uninstaller or a listed file, leaves what it had
// written beside the file: the uninstallation removes it too.
TEST_F(InstallTaskTest, AKilledCopyLeavesNothingThatTheUninstallerMisses)
{
    write(m_source / "sub/a.txt");
    setInstallList("sub\n");
    ASSERT_EQ(install(), Installed);
    for (const Path& target : {m_userFolder / UninstallerName, m_userFolder / "sub/a.txt"}) {
        ASSERT_TRUE(RunInKilledChild([&] {
            // As the copy takes the file's name.
            const RenameFault fault(m_userFolder.ToString(), 1, RenameFault::KillsTheProcess);
            FileSystem::ReplaceAtomically(
                target, [](const Path& temporary) { std::ofstream(temporary.c_str()) << "part of a copy"; });
        }));
    }
    const auto isPartOfACopy = [](StringRef file) { return file.Contains(".saving"); };
    ASSERT_EQ(std::ranges::count_if(listFiles(m_userFolder), isPartOfACopy), 2);
    EXPECT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
    EXPECT_THAT(listFiles(m_userFolder), ElementsAre("uninstall"));
}

// Killed right after each of its calls that changes a file of either installation, of the menu, the file type or the
// uninstall entry, or the trash, an installation leaves what uninstalls whole: what is left is what an installation and
// uninstallation that nobody killed leave, or of that what was made before the kill. Each is uninstalled as its user
// would, by the task program in the installation folder, which a re-installation keeps there throughout. A first one
// leaves either no installation folder, and nothing that its user sees, or one with its task program and uninstaller.
class KilledInstallationTest : public InstallerTest {
protected:
    KilledInstallationTest()
    {
        std::filesystem::copy(m_home.c_str(), m_emptyHome.c_str(), Recursively);
        for (const char* file : {"kept.txt", "replaced/a.txt", "dropped/b.txt"})
            write(m_source / file, "earlier");
        setInstallList("icons\nkept.txt\nreplaced\ndropped\n");
        EXPECT_EQ(install(), Installed);
        std::filesystem::copy(m_home.c_str(), m_installedHome.c_str(), Recursively);

        write(m_source / "replaced/a.txt", "new");
        write(m_source / "added/c.txt", "new");
        setInstallList("icons\nkept.txt\nreplaced\nadded\n");
    }

    // Kills the installation at each of its file calls in turn, starting each time from this home folder.
    void killAtEachCall(const Path& startingHome, bool isFirstInstallation)
    {
        restoreHome(startingHome);
        {
            ProgramDriver task(installKilledAt(0));
            ASSERT_EQ(finish(task), Installed);
        }
        const int calls = FileCallKiller::ReadCount(m_count);
        ASSERT_GT(calls, 20);
        ASSERT_EQ(uninstall(MessageBoxResult::No, Scope::ThisUser, m_userFolder), Uninstalled);
        const List<String> expected = listLeftFiles();
        const Matcher<List<String>> isWhatIsLeft
            = isFirstInstallation ? IsSubsetOf(expected) : Matcher<List<String>>(ContainerEq(expected));

        int killsWithoutFolder = 0;
        for (int call = 1; call <= calls; ++call) {
            restoreHome(startingHome);
            Process killed(installKilledAt(call));
            // Not killed, it would wait on its finish page.
            ASSERT_TRUE(killed.Wait(std::chrono::minutes(1))) << "call " << call;
            ASSERT_EQ(FileCallKiller::ReadCount(m_count), call);
            if (FileSystem::Exists(m_userFolder)) {
                ASSERT_TRUE(FileSystem::IsFile(m_userFolder / TaskProgramName)) << "call " << call;
                ASSERT_TRUE(FileSystem::IsFile(m_userFolder / UninstallerName)) << "call " << call;
            } else {
                ++killsWithoutFolder;
                ASSERT_TRUE(isFirstInstallation) << "call " << call;
                ASSERT_FALSE(isRegistered(Scope::ThisUser)) << "call " << call;
                ASSERT_THAT(listVisibleFiles(), ContainerEq(listFiles(startingHome))) << "call " << call;
                ASSERT_EQ(install(), Installed) << "call " << call;
                ASSERT_THAT(listStagingFolders(), IsEmpty()) << "call " << call;
            }
            ASSERT_EQ(uninstall(MessageBoxResult::No, Scope::ThisUser, m_userFolder), Uninstalled) << "call " << call;
            ASSERT_THAT(listLeftFiles(), isWhatIsLeft) << "call " << call;
        }
        // Both kinds of kill point were reached.
        if (isFirstInstallation) {
            EXPECT_THAT(killsWithoutFolder, AllOf(Gt(0), Lt(calls)));
        }
    }

    void restoreHome(const Path& home) const
    {
        std::filesystem::remove_all(m_home.c_str());
        std::filesystem::copy(home.c_str(), m_home.c_str(), Recursively);
    }

    ProcessOptions installKilledAt(int killedCall) const
    {
        ProcessOptions options = makeTaskOptions(m_userFolder.ToString(), Scope::ThisUser);
        options.environment = FileCallKiller::MakeEnvironment(
            {GetDataFolder(Scope::ThisUser), m_home / "Desktop"}, killedCall, m_count);
        return options;
    }

    // All below the home but the trash.
    List<String> listLeftFiles() const
    {
        List<String> files = listFiles(m_home);
        std::erase_if(files, [](const String& file) { return file.starts_with(".local/share/Trash/"); });
        return files;
    }

    // All below the home but the trash and the hidden folders in which a first installation puts its folder together.
    List<String> listVisibleFiles() const
    {
        List<String> files = listLeftFiles();
        const String staging = m_home.GetRelativePath(m_userFolder.GetParent() / ("." + m_userFolder.GetFileName()));
        std::erase_if(files, [&](const String& file) { return file.starts_with(staging); });
        return files;
    }

    List<String> listStagingFolders() const
    {
        List<String> names;
        for (const Path& folder : FileSystem::GetDirectories(m_userFolder.GetParent())) {
            if (String name = folder.GetFileName(); name.starts_with("." + m_userFolder.GetFileName()))
                names.Add(std::move(name));
        }
        return names;
    }

    static constexpr auto Recursively
        = std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks;
    const Path m_emptyHome = m_machine / "empty home";
    const Path m_installedHome = m_machine / "installed home";
    const Path m_count = m_machine / "file calls";
};

TEST_F(KilledInstallationTest, AReinstallationKilledAtEachFileCallLeavesNothingThatUninstallingMisses)
{
    killAtEachCall(m_installedHome, false);
}

TEST_F(KilledInstallationTest, AFirstInstallationKilledAtEachFileCallLeavesNothingThatUninstallingMisses)
{
    killAtEachCall(m_emptyHome, true);
}

// Removing makes nothing. With Sprevik never started, none of its folders of the user's data are there, and none is
// made, whatever the scope and the answer, nor while the question waits, where the user may end the uninstaller;
// only the trash takes what goes.
TEST_F(InstallTaskTest, AnUninstallationMakesNothingInTheHomeFolder)
{
    const auto listEntries = [this] {
        std::set<String> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.c_str())) {
            if (String name = m_home.GetRelativePath(entry.path().native()); !name.starts_with(".local/share/Trash"))
                entries.insert(std::move(name));
        }
        return entries;
    };
    setInstallList("");
    for (const Scope scope : {Scope::ThisUser, Scope::AllUsers}) {
        for (const MessageBoxResult answer : {MessageBoxResult::Yes, MessageBoxResult::No}) {
            ASSERT_EQ(install(scope), Installed);
            const std::set<String> installed = listEntries();
            {
                ProgramDriver task(makeTaskOptions(UninstallSwitch, scope));
                task.WaitForNativeDialog();
                EXPECT_THAT(listEntries(), IsSubsetOf(installed)) << "at the question";
                task.GetProcess().Kill();
            }
            EXPECT_EQ(uninstall(answer, scope), Uninstalled);
            EXPECT_THAT(listEntries(), IsSubsetOf(installed)) << (scope == Scope::AllUsers) << " " << int(answer);
        }
    }
}

// With as few file descriptors as `ulimit -n 9` leaves, each finish page tells the truth: every step that failed is
// named with its cause, and a success has brought the desktop's databases of file types and of the programs that open
// them up to date. How many the window itself takes depends on what the program inherits, so the limits are the
// lowest three from 9 up at which it can show its window at all.
TEST_F(InstallTaskTest, WithTooFewFileDescriptorsEachFailureIsNamedWithItsCause)
{
    setInstallList("");
    const Path data = GetDataFolder(Scope::ThisUser);
    const auto holds = [](const Path& file, StringRef text) {
        return FileSystem::IsFile(file) && FileSystem::ReadAllBytes(file).Contains(text);
    };
    const auto isKnown = [&] {
        return holds(data / "mime/globs2", "*.qln") && holds(data / "applications/mimeinfo.cache", "Sprevik.Project");
    };
    // Each line below the heading, or the one line, names the cause.
    const auto expectCauseNamed = [](const String& page, int limit) {
        List<String> lines = page.Split("\r\n");
        std::erase_if(lines, [](const String& line) { return line.IsEmpty(); });
        for (int index = lines.Count() == 1 ? 0 : 1; index < lines.Count(); ++index)
            EXPECT_THAT(lines[index], HasSubstr("Too many open files")) << limit << ": " << page;
    };
    // Nothing when the program could not open its window.
    const auto runLimited = [](ProcessOptions options, int limit, const auto& finishing) -> std::optional<String> {
        options.arguments.Insert(0, String::Format("--nofile={}", limit));
        options.arguments.Insert(0, "prlimit");
        ProgramDriver task(options);
        try {
            return finishing(task);
        } catch (const std::exception& exception) {
            EXPECT_FALSE(task.GetProcess().IsRunning()) << limit << ": " << exception.what();
            return std::nullopt;
        }
    };
    constexpr int LowestLimit = 9;
    constexpr int HighestLimit = 64;
    int tried = 0;
    for (int limit = LowestLimit; tried < 3 && limit <= HighestLimit; ++limit) {
        const auto installed = runLimited(makeTaskOptions(m_userFolder.ToString(), Scope::ThisUser), limit,
            [](ProgramDriver& task) { return finish(task); });
        if (installed == Installed)
            EXPECT_TRUE(isKnown()) << limit;
        else if (installed)
            expectCauseNamed(*installed, limit);
        if (!isRegistered(Scope::ThisUser)) {
            ASSERT_EQ(install(), Installed);
        }

        const auto uninstalled = runLimited(makeTaskOptions(UninstallSwitch, Scope::ThisUser), limit,
            [](ProgramDriver& task) { return finishUninstalling(task, MessageBoxResult::No); });
        if (uninstalled == Uninstalled)
            EXPECT_FALSE(isKnown()) << limit;
        else if (uninstalled)
            expectCauseNamed(*uninstalled, limit);
        if (isRegistered(Scope::ThisUser)) {
            ASSERT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
        }
        tried += installed || uninstalled ? 1 : 0;
    }
    EXPECT_EQ(tried, 3);
}

// An earlier file that cannot be removed stays on the list, so that uninstalling, once it can, still removes it.
TEST_F(InstallTaskTest, AnEarlierFileThatCannotBeRemovedStaysListed)
{
    write(m_source / "earlier.txt");
    setInstallList("earlier.txt\n");
    ASSERT_EQ(install(), Installed);

    write(m_source / "new.txt");
    setInstallList("new.txt\n");
    const Path brokenTrash = write(m_home / ".local/share/Trash");
    install();
    ASSERT_TRUE(Exists(m_userFolder / "earlier.txt"));
    EXPECT_THAT(ReadFile((m_userFolder / "installed.txt").ToString()), HasSubstr("earlier.txt"));

    FileSystem::RemoveFile(brokenTrash);
    EXPECT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
    EXPECT_THAT(listFiles(m_userFolder), ElementsAre("uninstall"));
}

TEST_F(InstallTaskTest, RefusesToInstallOverItsOwnSource)
{
    write(m_source / "installed.txt", "terms.txt\r\n");
    link(m_userFolder, m_source);
    EXPECT_THAT(install(), EndsWith("インストール元とインストール先が同じフォルダーです。"));
    EXPECT_TRUE(Exists(m_source / "terms.txt"));
}

// The redirected root shows only the processes that a test puts there, so that a Sprevik of another test does not
// count.
class RunningProgramTest : public InstallerTest {
protected:
    std::unique_ptr<Process> start(const Path& program)
    {
        auto process = run(program);
        const String folder = String::Format("proc/{}", process->GetId());
        link(m_root / folder, "/" + folder);
        return process;
    }

    // Such a process shows the user only its command line, which it writes itself, and the administrator its program.
    std::unique_ptr<Process> startAsOtherUser(const Path& program, StringRef commandLine)
    {
        auto process = run(program);
        const String folder = String::Format("proc/{}", process->GetId());
        write(m_root / folder / "cmdline", commandLine + String(1, '\0'));
        link(m_administratorsProcesses / folder, "/" + folder);
        return process;
    }

    /// A process with a mount namespace of its own, in which a file of its choice lies at the program's path. Once it
    /// runs, that file may be deleted, as an update deletes ours, so that the process's program reads as the path
    /// with " (deleted)" after it. Null where namespaces cannot be made.
    std::unique_ptr<Process> startInOwnNamespace(const Path& program, bool isDeleted = false)
    {
        if (Process::Run({.arguments = {"unshare", "--mount", "true"}, .isSilent = true}).exitCode != 0)
            return nullptr;
        // The shell becomes the program; a shell of its own deletes the file as soon as it runs.
        const String deleting
            = isDeleted ? "(until [ \"$(readlink /proc/$$/exe)\" = \"$0/{0}\" ]; do :; done; rm \"$0/{0}\") & " : "";
        const String placing = String::Format(
            "mount -t tmpfs none \"$0\" && cp \"$1\" \"$0/{0}\" || exit; " + deleting + "exec \"$0/{0}\" 600",
            program.GetFileName());
        auto process = std::make_unique<Process>(
            ProcessOptions{.arguments = {"unshare", "--mount", "sh", "-c", placing, program.GetParent().ToString(),
                               Process::FindProgram("sleep").ToString()}});
        const String folder = String::Format("proc/{}", process->GetId());
        const String expected = program.ToString() + (isDeleted ? " (deleted)" : "");
        EXPECT_TRUE(WaitUntil([&] {
            std::error_code ignored;
            return std::filesystem::read_symlink(("/" + folder + "/exe").c_str(), ignored) == expected.c_str();
        }));
        link(m_root / folder, "/" + folder);
        return process;
    }

    bool showAdministratorAllProcesses()
    {
        FileSystem::CreateDirectories(m_root / "proc");
        FileSystem::CreateDirectories(m_administratorsProcesses / "proc");
        return setIsolatedPkexec(
            String::Format("mount --bind \"{}\" \"{}\"", m_administratorsProcesses / "proc", m_root / "proc"));
    }

    const ProcessOptions m_options{.arguments = {(m_source / TaskProgramName).ToString(), m_userFolder.ToString()}};

private:
    static std::unique_ptr<Process> run(const Path& program)
    {
        FileSystem::CreateDirectories(program.GetParent());
        FileSystem::CopyFile(Process::FindProgram("sleep"), program);
        return std::make_unique<Process>(ProcessOptions{.arguments = {program.ToString(), "600"}});
    }

    const Path m_administratorsProcesses = m_machine / "administrator view";
};

TEST_F(RunningProgramTest, WaitsWhileTheCopyBeingReplacedRuns)
{
    setInstallList("");
    const auto sprevik = start(m_userFolder / MainProgramName);
    // It still counts once an update has put another file in its place.
    std::filesystem::rename(write(m_machine / "newer").c_str(), (m_userFolder / MainProgramName).c_str());

    ProgramDriver givenUp(m_options);
    givenUp.AnswerMessageBox(MessageBoxResult::No);
    EXPECT_EQ(givenUp.AnswerMessageBox(), "Sprevik インストーラー");
    EXPECT_EQ(givenUp.WaitForExit(), 0);

    ProgramDriver task(m_options);
    task.AnswerMessageBox(MessageBoxResult::Yes);
    task.WaitForNativeDialog();
    EXPECT_FALSE(Exists(m_userFolder / "installed.txt"));
    sprevik->Kill();
    task.AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_EQ(finish(task), Installed);
}

TEST_F(RunningProgramTest, AnUninstallationAsksInItsOwnWordsAndNoKeepsTheInstallation)
{
    setInstallList("");
    ASSERT_EQ(install(), Installed);
    const auto sprevik = start(m_userFolder / MainProgramName);

    // The box is the toolkit's, and the driver cannot read it: under the driver the program logs its text.
    ProcessOptions options = makeTaskOptions(UninstallSwitch, Scope::ThisUser);
    options.pipedDescriptor = 1;
    ProgramDriver givenUp(options);
    givenUp.AnswerMessageBox(MessageBoxResult::No);
    EXPECT_EQ(givenUp.AnswerMessageBox(), "Sprevik インストーラー");
    EXPECT_EQ(givenUp.WaitForExit(), 0);
    EXPECT_TRUE(isRegistered(Scope::ThisUser));
    EXPECT_THAT(givenUp.GetProcess().ReadToEnd(std::chrono::seconds(10)),
        HasSubstr(String("Message box: ") + GetProgramRunningQuestion(true)));

    const String question = GetProgramRunningQuestion(true);
    EXPECT_THAT(question, HasSubstr("アンインストールを継続するには"));
    EXPECT_THAT(question, HasSubstr("アンインストールを中止する場合は"));
    EXPECT_THAT(String(GetProgramRunningQuestion(false)), Not(HasSubstr("アンインストール")));
}

// A Sprevik started while the question whether the user's data go too is open would write its settings back once they
// had gone: the uninstallation looks again once it has the answer, and asks to end it.
TEST_F(RunningProgramTest, AnUninstallationLooksAgainAfterItsQuestion)
{
    setInstallList("");
    ASSERT_EQ(install(), Installed);
    ProgramDriver task(makeTaskOptions(UninstallSwitch, Scope::ThisUser));
    task.WaitForNativeDialog();
    const auto sprevik = start(m_userFolder / MainProgramName);
    EXPECT_EQ(task.AnswerMessageBox(MessageBoxResult::Yes), "Sprevik のアンインストール");
    EXPECT_EQ(task.AnswerMessageBox(MessageBoxResult::No), "Sprevik インストーラー");
    EXPECT_EQ(finish(task), "アンインストールがキャンセルされました|アンインストール作業を終了します");
    EXPECT_TRUE(isRegistered(Scope::ThisUser));
}

// The real program waits as it starts while the uninstaller holds the lock, however it was started, and then, its
// program gone to the trash, ends without writing its settings; still installed, it goes on and writes them.
TEST_F(InstallTaskTest, ASprevikThatStartsDuringTheRemovalWritesNothing)
{
    ASSERT_EQ(install(), Installed);
    const Path program = m_userFolder / MainProgramName;
    const Path settings = m_userFolder / "setting.toml";
    const Path link = Path(m_machine / "bin") / "sprevik";
    FileSystem::CreateDirectories(link.GetParent());
    std::filesystem::create_symlink(program.c_str(), link.c_str());
    for (const Path& startedAs : {program, link}) {
        for (const bool isRemoved : {true, false}) {
            SCOPED_TRACE(testing::Message() << startedAs << (isRemoved ? " removed" : " kept"));
            std::filesystem::remove(settings.c_str());
            auto lock = std::make_unique<Quillon::InstallationLock>(program);
            Process sprevik({.arguments = {startedAs.ToString(), "--set-param", "SomeSetting", "1"}});
            ASSERT_EQ(Testing::WaitUntilWaitingForLock(sprevik.GetId()), Testing::LockWait::Waiting);
            if (isRemoved)
                std::filesystem::rename(program.c_str(), (m_machine / "trashed Sprevik").c_str());
            lock.reset();
            ASSERT_TRUE(sprevik.Wait(std::chrono::minutes(1)));
            EXPECT_EQ(Exists(settings), !isRemoved);
            if (isRemoved)
                std::filesystem::rename((m_machine / "trashed Sprevik").c_str(), program.c_str());
        }
    }
}

TEST_F(RunningProgramTest, OtherCopiesAndCommandLinesDoNotBlock)
{
    setInstallList("");
    const auto elsewhere = start(Path(m_machine / "build") / MainProgramName);
    const auto otherName = start(m_userFolder / "Sprevik2");
    const auto claimant
        = startAsOtherUser(Path(m_machine / "other") / MainProgramName, (m_userFolder / MainProgramName).ToString());
    write(m_userFolder / MainProgramName);
    const auto impostor = startInOwnNamespace(m_userFolder / MainProgramName);
    // Only a process that sees our files can have run the one that an update deleted.
    const auto deletedImpostor = startInOwnNamespace(m_userFolder / MainProgramName, true);
    EXPECT_EQ(install(), Installed);
    EXPECT_EQ(uninstall(MessageBoxResult::No), Uninstalled);
}

TEST_F(RunningProgramTest, ForAllUsersTheAdministratorLooksIntoOtherUsersProcesses)
{
    if (!showAdministratorAllProcesses())
        GTEST_SKIP() << "needs root's right to create namespaces";
    setInstallList("");
    const Path installed = GetInstallFolder(Scope::AllUsers) / MainProgramName;
    auto sprevik = startAsOtherUser(installed, "./Sprevik");
    ProgramDriver task(
        {.arguments = {(m_source / TaskProgramName).ToString(), installed.GetParent().ToString(), "/all"}});
    EXPECT_EQ(task.AnswerMessageBox(MessageBoxResult::Yes), "Sprevik インストーラー");
    task.AnswerMessageBox(MessageBoxResult::No);
    EXPECT_EQ(finish(task), "インストールがキャンセルされました|インストール作業を終了します");
    EXPECT_FALSE(Exists(installed.GetParent() / "installed.txt"));

    sprevik->Kill();
    const auto claimant = startAsOtherUser(Path(m_machine / "other") / MainProgramName, installed.ToString());
    EXPECT_EQ(install(Scope::AllUsers), Installed);
}

// For all users the administrator's task finds the running program, and the installer's window asks.
TEST_F(RunningProgramTest, ForAllUsersAnUninstallationAsksInItsOwnWordsToo)
{
    if (!showAdministratorAllProcesses())
        GTEST_SKIP() << "needs root's right to create namespaces";
    setInstallList("");
    ASSERT_EQ(install(Scope::AllUsers), Installed);
    const Path installed = GetInstallFolder(Scope::AllUsers) / MainProgramName;
    auto sprevik = startAsOtherUser(installed, "./Sprevik");

    ProcessOptions options = makeTaskOptions(UninstallSwitch, Scope::AllUsers);
    options.pipedDescriptor = 1;
    ProgramDriver task(options);
    EXPECT_EQ(task.AnswerMessageBox(MessageBoxResult::No), "Sprevik のアンインストール") << "whether the data go too";
    EXPECT_EQ(task.AnswerMessageBox(MessageBoxResult::No), "Sprevik インストーラー");
    finish(task);
    EXPECT_TRUE(isRegistered(Scope::AllUsers));
    EXPECT_THAT(task.GetProcess().ReadToEnd(std::chrono::seconds(10)),
        HasSubstr(String("Message box: ") + GetProgramRunningQuestion(true)));
}

TEST_F(InstallTaskTest, AListedFileSwappedForALinkCopiesNothingOfItsTarget)
{
    constexpr int FileCount = 1000;
    constexpr StringRef Secret = "only root may read this";
    const Path secret = write(m_machine / "secret", Secret);
    std::filesystem::permissions(secret.c_str(), std::filesystem::perms::owner_read);
    String lines;
    for (int index = 0; index < FileCount; ++index) {
        const String name = String::Format("file{}", index);
        write(m_source / name, "public");
        FileSystem::CopyFile(m_source / name, m_machine / name);
        lines += name + "\n";
    }
    setInstallList(lines);

    // Each swapper puts a link to the secret in place of its files, then the files back, until the test ends.
    constexpr int SwapperCount = 4;
    constexpr int Attempts = 2;
    const auto swap = [&](const std::stop_token& stop, int first) {
        namespace fs = std::filesystem;
        const fs::path spare = (m_source / String::Format("spare{}", first)).c_str();
        std::error_code ignored;
        const auto replaceAll = [&](const auto& makeSpare) {
            for (int index = first; index < FileCount; index += SwapperCount) {
                const String name = String::Format("file{}", index);
                makeSpare(name);
                fs::rename(spare, (m_source / name).c_str(), ignored);
            }
        };
        while (!stop.stop_requested()) {
            replaceAll([&](const String&) { fs::create_symlink(secret.c_str(), spare, ignored); });
            replaceAll([&](const String& name) { fs::create_hard_link((m_machine / name).c_str(), spare, ignored); });
        }
    };
    std::vector<std::jthread> swappers;
    for (int first = 0; first < SwapperCount; ++first)
        swappers.emplace_back(swap, first);

    // A race is won only now and then, so it gets several chances.
    const Path installFolder = GetInstallFolder(Scope::AllUsers);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        install(Scope::AllUsers);
        for (const String& file : listFiles(installFolder))
            EXPECT_THAT(FileSystem::ReadAllBytes(installFolder / file), Not(HasSubstr(Secret))) << file;
        if (HasFailure())
            break;
    }
}

TEST_F(InstallTaskTest, ForAllUsersTakesOnlyTheSourceOwnersFilesOnItsOwnMount)
{
    constexpr StringRef Secret = "only its owner may read this";
    const Path secret = write(m_machine / "other user's/secret", Secret);
    run({"chown", "12345:12345", secret.ToString()});
    std::filesystem::permissions(secret.c_str(), std::filesystem::perms::owner_read);
    std::filesystem::create_hard_link(secret.c_str(), (m_source / "linked").c_str());
    write(m_source / "mounted/file", "public");
    setInstallList("linked\nmounted/file\nterms.txt\n");
    // The administrator's process alone sees a volume mounted over the folder that holds the listed file.
    const Path mounted = m_source / "mounted";
    const bool canMount = setIsolatedPkexec(
        String::Format("mount -t tmpfs none \"{}\" && echo \"{}\" >\"{}\"", mounted, Secret, mounted / "file"));

    EXPECT_THAT(install(Scope::AllUsers),
        AllOf(HasSubstr("\r\nlinked:インストール元のフォルダーの所有者のファイルではありません"),
            canMount ? HasSubstr("\r\nmounted/file:リンク、フォルダーの外または別のボリューム") : HasSubstr("")));
    const Path installFolder = GetInstallFolder(Scope::AllUsers);
    EXPECT_TRUE(Exists(installFolder / "terms.txt"));
    for (const String& file : listFiles(installFolder))
        EXPECT_THAT(FileSystem::ReadAllBytes(installFolder / file), Not(HasSubstr(Secret))) << file;
    if (!canMount)
        GTEST_SKIP() << "the mount needs root's right to create namespaces";
}

TEST_F(InstallTaskTest, ForAllUsersTheListIsReadOnlyAsTheSourceOwnersOwnFile)
{
    // A line that leaves the folder comes back as a failure on the page.
    constexpr StringRef Secret = "../only its owner may read this";
    const Path secret = write(m_machine / "other user's/secret", Secret);
    run({"chown", "12345:12345", secret.ToString()});
    std::filesystem::permissions(secret.c_str(), std::filesystem::perms::owner_read);
    const Path list = m_source / "install.txt";
    using MakeName = void (*)(const std::filesystem::path&, const std::filesystem::path&);
    for (const MakeName makeList :
        {MakeName(std::filesystem::create_symlink), MakeName(std::filesystem::create_hard_link)}) {
        FileSystem::RemoveFile(list);
        makeList(secret.c_str(), list.c_str());
        EXPECT_THAT(install(Scope::AllUsers), AllOf(HasSubstr("インストールに失敗しました"), Not(HasSubstr(Secret))));
    }
}

// A link that the user made to reach the source is the user's own: the program knows its folder by the path that the
// system resolved when it started. A link that appears on that path afterwards, while an administrator installs, was
// put there meanwhile and could lead to another user's folder.
TEST_F(InstallTaskTest, TheSourceIsReachedThroughTheUsersLinkButNoLinkThatAppearsOnItsPath)
{
    setInstallList("terms.txt\n");
    const Path source = FileSystem::GetCanonicalPath(m_source);
    const Path linked = m_machine / "linked source";
    link(linked, source);
    for (const Scope scope : {Scope::ThisUser, Scope::AllUsers}) {
        EXPECT_EQ(install(scope, linked), Installed);
        EXPECT_TRUE(Exists(GetInstallFolder(scope) / "terms.txt"));
    }
    EXPECT_NO_THROW(SourceFolder(source, Scope::AllUsers).Open("install.txt"));
    EXPECT_NO_THROW(SourceFolder(linked, Scope::ThisUser).Open("install.txt"));
    EXPECT_THROW(SourceFolder(linked, Scope::AllUsers), std::runtime_error);
}

TEST_F(InstallTaskTest, HostileListsAndLinksStayInsideTheFolders)
{
    const Path outside = m_machine / "outside";
    const Path victim = write(outside / "victim", "untouched");
    const Path neighbour = write(m_userFolder.ToString() + "2/victim", "untouched");
    write(m_machine / "planted");
    for (const char* file : {"linked/victim", "linked/new/file", "alias"})
        write(m_source / file);
    link(m_source / "secret", victim);
    link(m_userFolder / "linked", outside);
    link(m_userFolder / "alias", victim);
    link(m_userFolder / "uninstall", victim);
    link(m_home / "Desktop/Sprevik.desktop", victim);
    const String escapes
        = String::Format("{}\n../Sprevik2/victim\nlinked/victim\nnone/../linked/victim\nalias\n", victim);
    write(m_userFolder / "installed.txt", escapes);
    setInstallList(escapes + "../planted\nlinked/new\nsecret\n");

    EXPECT_THAT(install(), AllOf(StartsWith("インストールに失敗しました"), HasSubstr("\r\n../planted:")));
    EXPECT_FALSE(Exists(m_userFolder / "../planted"));
    EXPECT_FALSE(Exists(m_userFolder / "secret"));

    for (const Path& target : {victim, outside / "created"}) {
        std::filesystem::remove((m_userFolder / "installed.txt").c_str());
        link(m_userFolder / "installed.txt", target);
        setInstallList("");
        install();
    }
    EXPECT_THAT(listFiles(outside), ElementsAre("victim"));
    EXPECT_FALSE(Exists(outside / "new"));
    EXPECT_EQ(ReadFile(victim.ToString()), "untouched");
    EXPECT_EQ(ReadFile(neighbour.ToString()), "untouched");
}

// A link in a listed folder is refused as a listed link is, and so is a folder line that names a link, so that the
// failures on the page name nothing that lies behind a link.
TEST_F(InstallTaskTest, AFolderLineRefusesTheLinksInIt)
{
    write(Path(m_machine / "other") / "secret name");
    write(m_source / "tree/file");
    link(m_source / "tree/linked", m_machine / "other");
    link(m_source / "aliased tree", m_source / "tree");
    setInstallList("tree\naliased tree\n");

    EXPECT_THAT(install(),
        AllOf(HasSubstr("\r\ntree/linked:リンク、"), HasSubstr("\r\naliased tree:リンク、"),
            Not(HasSubstr("secret name"))));
    EXPECT_TRUE(Exists(m_userFolder / "tree/file"));
}

// Each list and record of the installer takes some kilobytes. One far longer is damage, which is not read: the list to
// install fails the task, an installed list or a record reads as none.
TEST_F(InstallTaskTest, HugeListsAndRecordsAreNotRead)
{
    SilentReport report;
    const std::pair<Path, std::function<void()>> cases[]{
        {m_source / "install.txt",
            [&] {
                EXPECT_THAT([&] { ReadInstallList(SourceFolder(m_source, Scope::ThisUser), report); },
                    ThrowsMessage<std::runtime_error>(HasSubstr("install.txtを読み込めませんでした")));
            }},
        {m_userFolder / "installed.txt", [&] { EXPECT_EQ(ReadInstalledList(m_userFolder), std::nullopt); }},
        {GetUninstallInfoPath(ProductKeyName, Scope::ThisUser), [&] { EXPECT_FALSE(isRegistered(Scope::ThisUser)); }},
        {Quillon::GetInstalledResourcesFilePath(), [&] { CollectUserData(); }},
    };
    for (const auto& [file, read] : cases) {
        WriteHugeFile(file.ToString(), "terms.txt\n");
        EXPECT_LT(MeasurePeakMegabytes(read), 32) << file;
    }
}

}

}
