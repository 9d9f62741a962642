#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RemovalFault.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TemporaryFolderHold.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <limits>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Zorlin;
using namespace testing;
using Testing::ListTree;

namespace {

std::function<void(Stream&)> content(StringRef text)
{
    return [text](Stream& output) { output.WriteString(text); };
}

/// The recorded names, one a line, as a set, since an install may be recorded twice.
class Record {
public:
    explicit Record(const Path& file)
        : m_file(file)
    {
    }

    std::set<String> Read() const
    {
        std::set<String> names;
        if (FileSystem::Exists(m_file)) {
            for (const String& name : FileSystem::ReadAllBytes(m_file).Split("\n"))
                names.insert(name);
        }
        return names;
    }

    StagedInstall::Recorder GetRecorder() const
    {
        return [this](const List<String>& names) {
            std::set<String> all = Read();
            all.insert(names.begin(), names.end());
            FileSystem::WriteAtomically(m_file, String::Join(List<String>(all.begin(), all.end()), "\n"));
        };
    }

private:
    Path m_file;
};

void stage(StagedInstall& staged, const Path& root)
{
    staged.AddFile(root / "BGM/新/a.wav", content("a"));
    staged.AddFile(root / "SE/old.wav", content("new"));
    staged.AddFolder(root / "empty");
    staged.AddFile(root / "SE/b.wav", content("b"));
}

const List<String> Recorded{"a", "b", "new"};

/// A library that `stage` half replaces, in a fresh home below the folder, and its record beside the home.
struct Library {
    explicit Library(const Path& folder)
        : Folder(folder)
        , Home(folder / "home")
        , Root(Home / "library")
        , Recorder(folder / "record")
    {
    }

    void Prepare() const
    {
        FileSystem::RemoveAll(Home);
        FileSystem::RemoveAll(Folder / "record");
        FileSystem::CreateDirectories(Root / "SE");
        FileSystem::WriteAtomically(Root / "SE/old.wav", "old");
        FileSystem::WriteAtomically(Root / "kept.wav", "kept");
    }

    void Install(const StagedInstall::Recorder& recorder) const
    {
        StagedInstall staged(Root, recorder);
        stage(staged, Root);
        staged.Commit(Recorded);
    }
    void Install() const { Install(Recorder.GetRecorder()); }

    Path Folder;
    Path Home;
    Path Root;
    Record Recorder;
};

/// Kills the process at the rename or the removal of the number below the folder while it lives.
class KillAt {
public:
    enum Kind { Rename, Removal };

    KillAt(const Path& folder, Kind kind, int number)
    {
        if (kind == Rename)
            m_rename.emplace(folder.ToString(), number, Testing::RenameFault::KillsTheProcess);
        else
            m_removal.emplace(folder.ToString(), number);
    }

private:
    std::optional<Testing::RenameFault> m_rename;
    std::optional<Testing::RemovalFault> m_removal;
};

/// The removals below the folder that `run` makes.
int countRemovals(const Path& folder, const std::function<void()>& run)
{
    const Testing::RemovalFault counter(folder.ToString(), std::numeric_limits<int>::max());
    run();
    return counter.GetCount();
}

/// Runs the work in a process of a pid namespace of its own, where the ids of this one's processes mean nothing, and
/// waits for it. Not as the namespace's first process, which no signal from within it kills. False when the system
/// allows no such namespace.
bool runInPidNamespace(const std::function<void()>& work)
{
    constexpr int Refused = 2;
    const auto waitFor = [](pid_t process) {
        int status = 0;
        waitpid(process, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    };
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWPID) != 0)
            _exit(Refused);
        const pid_t first = fork();
        if (first == 0) {
            const pid_t worker = fork();
            if (worker == 0) {
                work();
                _exit(0);
            }
            _exit(waitFor(worker));
        }
        _exit(waitFor(first));
    }
    return waitFor(child) != Refused;
}

/// The mark that earlier versions gave the folders of installs to recover, with the owner's process id: a hash of the
/// machine's name and the process namespace.
std::string getEarlierScopeHash()
{
    utsname system{};
    uname(&system);
    const std::string scope = system.nodename + std::filesystem::read_symlink("/proc/self/ns/pid").string();
    return String::Format("{:08x}", static_cast<std::uint32_t>(std::hash<std::string>()(scope))).std_str();
}

/// Renames the staging folder of the killed install in the root as an earlier version named it.
void nameAsEarlierVersion(const Path& root, const std::string& scopeHash, pid_t owner)
{
    for (const Path& staging : FileSystem::GetDirectories(root)) {
        if (staging.GetFileName().starts_with(".installing-"))
            std::filesystem::rename(
                staging.c_str(), (root / String::Format(".installing-{}r{}-0", scopeHash, owner)).c_str());
    }
}

/// A process that only waits to be killed, started once the clock has passed the second in which the folder's entries
/// were made, as a process that took a freed id after a restart.
std::unique_ptr<Testing::ChildProcess> startLaterProcess(const Path& folder)
{
    std::int64_t latest = 0;
    for (const Path& entry : FileSystem::GetDirectories(folder)) {
        struct statx status { };
        statx(AT_FDCWD, entry.c_str(), 0, STATX_BTIME | STATX_CTIME, &status);
        latest = std::max<std::int64_t>(latest, std::max(status.stx_btime.tv_sec, status.stx_ctime.tv_sec));
    }
    // The start time that the system tells is rounded down to the second of its boot.
    constexpr std::chrono::milliseconds Pause(10);
    while (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) <= latest + 1)
        std::this_thread::sleep_for(Pause);
    return std::make_unique<Testing::ChildProcess>([] {
        pause();
        return 0;
    });
}

/// Fails the first time, as a full disk would, then records.
StagedInstall::Recorder failingOnce(const Record& record)
{
    return [&record, failed = std::make_shared<bool>(false)](const List<String>& names) {
        if (!std::exchange(*failed, true))
            throw std::runtime_error("the disk is full");
        record.GetRecorder()(names);
    };
}

}

// A killed install cannot take back its moves, nor make its record. Wherever it was killed, while it wrote aside or at
// any rename after, the next start, or the next install, finds the folder as it was, without the files and the
// folders that it added, or, once it had made every move, with all of them and the record agreeing. So too for the
// first install, which makes the library's folder itself.
TEST(StagedInstall, AKilledInstallIsFoundAllOldOrAllNewWithItsRecord)
{
    const Testing::TemporaryFolder folder;
    const Record record(folder / "record");
    const struct {
        const char* library;
        bool isThere;
    } libraries[] = {{"library", true}, {"文書/library", false}};
    for (const auto& [library, isThere] : libraries) {
        const auto prepare = [&](const Path& home) {
            FileSystem::RemoveAll(home);
            FileSystem::RemoveAll(folder / "record");
            FileSystem::CreateDirectories(home);
            if (!isThere)
                return;
            FileSystem::CreateDirectories(home / library / "SE");
            FileSystem::WriteAtomically(home / library / "SE/old.wav", "old");
            FileSystem::WriteAtomically(home / library / "kept.wav", "kept");
        };
        const Path whole = folder / "whole";
        prepare(whole);
        int renames = 0;
        {
            const Testing::RenameFault counter(folder.GetPath(), std::numeric_limits<int>::max());
            StagedInstall staged(whole / library, record.GetRecorder());
            stage(staged, whole / library);
            staged.Commit(Recorded);
            renames = counter.GetCount();
        }
        const auto allNew = ListTree(whole.ToString());

        // Killed while it writes aside, at each rename, the last but one being the record's and the last the staging
        // folder's as it is marked done, and at the end.
        const Path home = folder / "home";
        const Path root = home / library;
        for (const bool isNextStart : {true, false}) {
            for (int killed = 0; killed <= renames + 1; ++killed) {
                prepare(home);
                const auto allOld = ListTree(home.ToString());
                ASSERT_TRUE(Testing::RunInKilledChild([&] {
                    std::optional<Testing::RenameFault> fault;
                    if (killed != 0)
                        fault.emplace(folder.GetPath(), killed, Testing::RenameFault::KillsTheProcess);
                    StagedInstall staged(root, record.GetRecorder());
                    stage(staged, root);
                    if (killed == 0)
                        raise(SIGKILL);
                    staged.Commit(Recorded);
                }));

                // The install stands once the record's rename, the last but one, begins.
                const bool isNew = killed >= renames - 1;
                auto expected = isNew ? allNew : allOld;
                std::map<std::string, std::string> found;
                std::set<String> recorded;
                if (isNextStart) {
                    StagedInstall::Recover(root, record.GetRecorder());
                    found = ListTree(home.ToString());
                    recorded = record.Read();
                } else {
                    {
                        StagedInstall next(root, record.GetRecorder());
                        next.AddFile(root / "next.wav", content("next"));
                        next.Commit({"next"});
                    }
                    found = ListTree(home.ToString());
                    const std::string nextFile = home.GetRelativePath(root / "next.wav");
                    EXPECT_EQ(found[nextFile], "next");
                    found.erase(nextFile);
                    // The folders that the next install made for it.
                    for (Path made = root; made != home; made = made.GetParent())
                        expected.emplace(home.GetRelativePath(made), "<folder>");
                    recorded = record.Read();
                    recorded.erase("next");
                }
                const String where = String::Format("{} {} {}", library, killed, isNextStart);
                EXPECT_EQ(found, expected) << where;
                EXPECT_EQ(recorded, isNew ? std::set<String>(Recorded.begin(), Recorded.end()) : std::set<String>())
                    << where;
            }
        }
    }
}

// Once every move has been made, the install stands even when its record cannot be written: the failure is the
// caller's to hear, and what lets the next start write the record stays. A recovery that fails so as well leaves
// what it had taken in hand for the next one, and still recovers the other installs.
TEST(StagedInstall, AnInstallWhoseRecordFailsIsRecordedByTheNextStart)
{
    const Testing::TemporaryFolder folder;
    const Path root = folder / "library";
    const Record record(folder / "record");
    FileSystem::CreateDirectories(root / "SE");
    FileSystem::WriteAtomically(root / "SE/old.wav", "old");
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        StagedInstall staged(root, failingOnce(record));
        stage(staged, root);
        try {
            staged.Commit(Recorded);
        } catch (const std::runtime_error&) {
            return;
        }
        ADD_FAILURE() << "reported as recorded";
    }));
    EXPECT_EQ(Testing::ReadFile((root / "SE/old.wav").ToString()), "new");
    EXPECT_THAT(record.Read(), IsEmpty());
    StagedInstall::Recover(root, record.GetRecorder());
    EXPECT_EQ(record.Read(), std::set<String>(Recorded.begin(), Recorded.end()));

    FileSystem::RemoveAll(folder / "record");
    FileSystem::CreateDirectories(folder / "aside");
    for (const StringRef name : {"first", "second"}) {
        ASSERT_TRUE(Testing::RunInKilledChild([&] {
            StagedInstall staged(root, record.GetRecorder());
            staged.AddFile(root / name, content(name));
            // Killed before its record, once every move has been made.
            const Testing::RenameFault fault(folder.GetPath(), 4, Testing::RenameFault::KillsTheProcess);
            staged.Commit({name});
        }));
        // Kept from the next install's recovery.
        for (const auto& entry : std::filesystem::directory_iterator(root.c_str())) {
            if (entry.path().filename().string().starts_with("."))
                std::filesystem::rename(
                    entry.path(), std::filesystem::path(folder / "aside") / entry.path().filename());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "aside"))
        std::filesystem::rename(entry.path(), std::filesystem::path(root.c_str()) / entry.path().filename());
    StagedInstall::Recover(root, failingOnce(record));
    EXPECT_EQ(record.Read().size(), 1);
    // The one whose recovery failed waits, and the next install recovers it before it goes over the library.
    {
        StagedInstall next(root, record.GetRecorder());
        next.AddFile(root / "next.wav", content("next"));
        next.Commit({"next"});
    }
    EXPECT_EQ(record.Read(), (std::set<String>{"first", "second", "next"}));
    for (const Path& entry : FileSystem::GetDirectories(root))
        EXPECT_FALSE(entry.GetFileName().starts_with(".")) << entry;
}

// A link put in the place of a folder that a killed install had made leads elsewhere: what lies there is not the
// install's to take away, nor is the link, whether it stands for the folder of a file or for one above it.
TEST(StagedInstall, TheRecoveryOfAKilledInstallRemovesNothingThroughALink)
{
    for (const char* linked : {"BGM/新", "BGM"}) {
        const Testing::TemporaryFolder folder;
        const Path root = folder / "library";
        FileSystem::CreateDirectories(root / "SE");
        FileSystem::WriteAtomically(root / "SE/old.wav", "old");
        // Killed once a.wav is in place.
        ASSERT_TRUE(Testing::RunInKilledChild([&] {
            StagedInstall staged(root);
            stage(staged, root);
            const Testing::RenameFault fault(folder.GetPath(), 3, Testing::RenameFault::KillsTheProcess);
            staged.Commit(Recorded);
        }));
        ASSERT_EQ(Testing::ReadFile((root / "BGM/新/a.wav").ToString()), "a");
        FileSystem::CreateDirectories(folder / "outside/新");
        FileSystem::WriteAtomically(folder / "outside/a.wav", "the user's");
        const auto outside = ListTree(folder / "outside");
        FileSystem::RemoveAll(root / linked);
        std::filesystem::create_directory_symlink((folder / "outside").c_str(), (root / linked).c_str());
        StagedInstall::Recover(root, {});
        EXPECT_EQ(ListTree(folder / "outside"), outside) << linked;
        EXPECT_TRUE(std::filesystem::is_symlink((root / linked).c_str())) << linked;
        EXPECT_EQ(Testing::ReadFile((root / "SE/old.wav").ToString()), "old");
    }
}

// The staging folder of an install that stands goes in the order in which the file system lists it, here on a disk and
// on a memory disk, which lists the newest entry first. Killed at each removal of it, the install is found all new by
// the next start, with its record. So too when the next start's recovery of an install that was killed is killed in
// turn at any rename or removal: of one that stood without its record, or of one that was killed part way.
TEST(StagedInstall, AKilledRemovalOfAStagingFolderLeavesNothingThatIsReadWrongly)
{
    const Testing::TemporaryFolder disk;
    const TemporaryDirectory memory("staged-install", "/dev/shm");
    for (const Path& folder : {Path(disk.GetPath()), memory.GetPath()}) {
        const Library library(folder);
        library.Prepare();
        const auto allOld = ListTree(library.Home.ToString());
        const int removals = countRemovals(folder, [&] { library.Install(); });
        const auto allNew = ListTree(library.Home.ToString());
        const std::set<String> recorded(Recorded.begin(), Recorded.end());
        ASSERT_GT(removals, 1);

        const auto expectFound = [&](bool isNew, const String& where) {
            StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
            EXPECT_EQ(ListTree(library.Home.ToString()), isNew ? allNew : allOld) << where;
            EXPECT_EQ(library.Recorder.Read(), isNew ? recorded : std::set<String>()) << where;
        };
        for (int killed = 1; killed <= removals; ++killed) {
            library.Prepare();
            ASSERT_TRUE(Testing::RunInKilledChild([&] {
                const KillAt kill(folder, KillAt::Removal, killed);
                library.Install();
            }));
            expectFound(true, String::Format("{} install {}", folder, killed));
        }

        const struct {
            const char* name;
            std::function<void()> install;
            bool isNew;
        } installs[] = {
            {"unrecorded", [&] { library.Install([](const List<String>&) { raise(SIGKILL); }); }, true},
            // Once SE/old.wav waits aside.
            {"part way",
                [&] {
                    const KillAt kill(folder, KillAt::Rename, 4);
                    library.Install();
                },
                false},
        };
        for (const auto& [name, install, isNew] : installs) {
            const auto killInstall = [&] {
                library.Prepare();
                ASSERT_TRUE(Testing::RunInKilledChild(install));
            };
            killInstall();
            int steps[2] = {};
            {
                const Testing::RenameFault renames(folder.ToString(), std::numeric_limits<int>::max());
                const Testing::RemovalFault removed(folder.ToString(), std::numeric_limits<int>::max());
                StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
                steps[KillAt::Rename] = renames.GetCount();
                steps[KillAt::Removal] = removed.GetCount();
            }
            ASSERT_EQ(ListTree(library.Home.ToString()), isNew ? allNew : allOld) << name;
            for (const KillAt::Kind kind : {KillAt::Rename, KillAt::Removal}) {
                ASSERT_GT(steps[kind], 1) << name;
                for (int killed = 1; killed <= steps[kind]; ++killed) {
                    killInstall();
                    ASSERT_TRUE(Testing::RunInKilledChild([&] {
                        const KillAt kill(folder, kind, killed);
                        StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
                    }));
                    expectFound(isNew,
                        String::Format("{} {} recovery killed at {} {}", folder, name,
                            kind == KillAt::Rename ? "rename" : "removal", killed));
                }
            }
        }
    }
}

// An install that fails at its last move, the mark, is undone, and clears away the folders that it made. Killed at any
// removal of that, it leaves the next start nothing of its own, not those folders either.
TEST(StagedInstall, AnUndoneInstallThatIsKilledAsItClearsAwayLeavesNothingOfItsOwn)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    library.Prepare();
    const auto allOld = ListTree(library.Home.ToString());
    int renames = 0;
    {
        const Testing::RenameFault counter(folder.GetPath(), std::numeric_limits<int>::max());
        library.Install();
        renames = counter.GetCount();
    }
    // The mark is followed by the record's rename and the staging folder's as it is marked done.
    const auto installUndone = [&] {
        const Testing::RenameFault failing(folder.GetPath(), renames - 2);
        EXPECT_ANY_THROW(library.Install());
    };
    library.Prepare();
    const int removals = countRemovals(folder.GetPath(), installUndone);
    ASSERT_EQ(ListTree(library.Home.ToString()), allOld);
    ASSERT_GT(removals, 1);

    for (int killed = 1; killed <= removals; ++killed) {
        library.Prepare();
        ASSERT_TRUE(Testing::RunInKilledChild([&] {
            const KillAt kill(folder.GetPath(), KillAt::Removal, killed);
            installUndone();
        }));
        StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
        EXPECT_EQ(ListTree(library.Home.ToString()), allOld) << killed;
        EXPECT_THAT(library.Recorder.Read(), IsEmpty()) << killed;
    }
}

// A program that starts while an install of another one lies killed leaves that install to be recovered: a folder of
// its own in the library takes nothing of the other's with it, also when the other's recovery was killed in turn, nor
// does an install of its own, even when the other is killed just as its own begins, after it has recovered what it
// found.
TEST(StagedInstall, ASecondProgramRecoversAKilledInstallAndDeletesItNot)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    library.Prepare();
    const auto allOld = ListTree(library.Home.ToString());
    const auto killPartWay = [&] {
        library.Prepare();
        ASSERT_TRUE(Testing::RunInKilledChild([&] {
            const KillAt kill(folder.GetPath(), KillAt::Rename, 4);
            library.Install();
        }));
    };

    for (const bool isRecoveryKilled : {false, true}) {
        killPartWay();
        // Once the recovery has taken the install in hand, before it puts SE/old.wav back.
        if (isRecoveryKilled) {
            ASSERT_TRUE(Testing::RunInKilledChild([&] {
                const KillAt kill(folder.GetPath(), KillAt::Rename, 2);
                StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
            }));
        }
        {
            const TemporaryDirectory download("download", library.Root);
        }
        StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
        EXPECT_EQ(ListTree(library.Home.ToString()), allOld) << isRecoveryKilled;
    }

    // The second program's install first recovers one that stood without its record, and the other is killed
    // meanwhile, its staging folder appearing once that recovery has listed the library.
    killPartWay();
    const Path aside = folder / "aside";
    FileSystem::CreateDirectories(aside);
    for (const Path& staging : FileSystem::GetDirectories(library.Root)) {
        if (staging.GetFileName().starts_with("."))
            std::filesystem::rename(staging.c_str(), (aside / staging.GetFileName()).c_str());
    }
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        StagedInstall staged(library.Root, [](const List<String>&) { raise(SIGKILL); });
        staged.AddFile(library.Root / "c.wav", content("c"));
        staged.Commit({"c"});
    }));
    {
        StagedInstall staged(library.Root, [&](const List<String>& names) {
            for (const Path& staging : FileSystem::GetDirectories(aside))
                std::filesystem::rename(staging.c_str(), (library.Root / staging.GetFileName()).c_str());
            library.Recorder.GetRecorder()(names);
        });
        staged.AddFile(library.Root / "next.wav", content("next"));
        staged.Commit({"next"});
    }
    StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
    auto expected = allOld;
    expected.emplace(library.Home.GetRelativePath(library.Root / "c.wav"), "c");
    expected.emplace(library.Home.GetRelativePath(library.Root / "next.wav"), "next");
    EXPECT_EQ(ListTree(library.Home.ToString()), expected);
    EXPECT_EQ(library.Recorder.Read(), (std::set<String>{"c", "next"}));
}

// A killed install's folder carries no process id that could be taken again, nor one that means nothing in another pid
// namespace: the next start recovers it wherever it was killed, here in another pid namespace, and as an earlier
// version left it, naming a live process that started after it or the scope of another namespace. No later start, in
// either namespace, undoes the newer install that follows.
TEST(StagedInstall, AKilledInstallIsRecoveredWhateverProcessHasItsIdAndNoLaterStartUndoesANewerOne)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    library.Prepare();
    auto expected = ListTree(library.Home.ToString());
    expected.emplace(library.Home.GetRelativePath(library.Root / "next.wav"), "next");
    // Once SE/old.wav waits aside.
    const auto killPartWay = [&] {
        const KillAt kill(folder.GetPath(), KillAt::Rename, 4);
        library.Install();
    };
    const auto installNext = [&] {
        StagedInstall next(library.Root, library.Recorder.GetRecorder());
        next.AddFile(library.Root / "next.wav", content("next"));
        next.Commit({"next"});
    };
    const auto recoverElsewhere = [&] {
        return runInPidNamespace([&] { StagedInstall::Recover(library.Root, library.Recorder.GetRecorder()); });
    };

    // Each leaves a killed install, unless the system allows no pid namespace.
    const struct {
        const char* name;
        std::function<bool()> leave;
    } cases[] = {
        {"killed in another pid namespace", [&] { return runInPidNamespace(killPartWay); }},
        {"earlier version, id taken by a later process",
            [&] {
                EXPECT_TRUE(Testing::RunInKilledChild(killPartWay));
                const auto later = startLaterProcess(library.Root);
                nameAsEarlierVersion(library.Root, getEarlierScopeHash(), later->GetId());
                installNext();
                return true;
            }},
        {"earlier version, another namespace",
            [&] {
                EXPECT_TRUE(Testing::RunInKilledChild(killPartWay));
                nameAsEarlierVersion(library.Root, "0badcafe", getpid());
                return true;
            }},
    };
    for (const auto& [name, leave] : cases) {
        library.Prepare();
        if (!leave())
            continue;
        if (!FileSystem::IsFile(library.Root / "next.wav")) {
            ASSERT_FALSE(FileSystem::IsFile(library.Root / "SE/old.wav")) << name << ": not killed part way";
        }
        if (!FileSystem::IsFile(library.Root / "next.wav"))
            installNext();
        EXPECT_EQ(ListTree(library.Home.ToString()), expected) << name;
        StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
        if (recoverElsewhere()) {
            EXPECT_EQ(ListTree(library.Home.ToString()), expected) << name;
        }
        EXPECT_EQ(library.Recorder.Read(), std::set<String>{"next"}) << name;
    }

    // One that another pid namespace's start recovers.
    library.Prepare();
    ASSERT_TRUE(Testing::RunInKilledChild(killPartWay));
    if (!recoverElsewhere())
        GTEST_SKIP() << "no pid namespace may be made here";
    expected.erase(library.Home.GetRelativePath(library.Root / "next.wav"));
    EXPECT_EQ(ListTree(library.Home.ToString()), expected);
}

namespace {

// A library on a small disk of its own, which a test can make read-only. Skipped where no disk can be mounted.
class ReadOnlyLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.IsMounted())
            GTEST_SKIP() << "this user cannot mount a disk in a private namespace";
    }

    void makeReadOnly() const
    {
        ASSERT_EQ(mount(nullptr, library.Home.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    }

    // An install into the root is refused for the cause, with the system's reason, and changes nothing.
    void expectRefusedAsReadOnly(const Path& root, StagedInstallRefusedException::Cause cause) const
    {
        const auto before = ListTree(library.Home.ToString());
        try {
            StagedInstall next(root, library.Recorder.GetRecorder());
            next.AddFile(root / "next.wav", content("next"));
            ADD_FAILURE() << root << ": went over it";
        } catch (const StagedInstallRefusedException& refusal) {
            EXPECT_EQ(refusal.GetCode(), EROFS) << root;
            EXPECT_EQ(refusal.GetCause(), cause) << root;
            EXPECT_EQ(refusal.GetRoot(), root) << root;
        }
        EXPECT_EQ(ListTree(library.Home.ToString()), before) << root;
    }

    const Testing::TemporaryFolder folder;
    const Library library{folder.GetPath()};
    // The disk is mounted on the home folder, which is made first.
    const bool isHomeMade = FileSystem::CreateDirectories(library.Home);
    Testing::SmallDisk disk{library.Home.ToString()};
};

}

// A killed install that cannot be recovered because the library has become read-only is refused for that reason, and
// not as one that another program still works on.
TEST_F(ReadOnlyLibrary, AKilledInstallInALibraryThatIsReadOnlyNowIsRefusedAsReadOnly)
{
    // As Prepare does, below the disk.
    FileSystem::CreateDirectories(library.Root / "SE");
    FileSystem::WriteAtomically(library.Root / "SE/old.wav", "old");
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        const KillAt kill(library.Root, KillAt::Rename, 2);
        library.Install();
    }));
    makeReadOnly();
    expectRefusedAsReadOnly(library.Root, StagedInstallRefusedException::Cause::UnfinishedInReadOnlyRoot);
}

// With nothing left there, a root that cannot be changed is refused for that reason too, and nothing is made there.
TEST_F(ReadOnlyLibrary, ARootThatIsReadOnlyIsRefusedAsReadOnly)
{
    FileSystem::CreateDirectories(library.Root / "SE");
    makeReadOnly();
    // The root itself, and a root that is still to be made.
    for (const Path& root : {library.Root, library.Root / "new"})
        expectRefusedAsReadOnly(root, StagedInstallRefusedException::Cause::ReadOnlyRoot);
}

// While its process works on an install, here held where it records, the install is left to it, and no other install
// goes over the library: it is refused with a word of why, and the library stays as it is. Nor does one while an
// earlier version's install lies there that names a process that ran already when it was made. Once the owner has
// ended, the next install recovers it first.
TEST(StagedInstall, NoInstallGoesOverOneThatIsStillWorkedOn)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    library.Prepare();
    const auto installNext = [&] {
        StagedInstall next(library.Root, library.Recorder.GetRecorder());
        next.AddFile(library.Root / "next.wav", content("next"));
        next.Commit({"next"});
    };
    using Cause = StagedInstallRefusedException::Cause;
    const auto expectRefused = [&](const char* where, Cause cause) {
        const auto before = ListTree(library.Home.ToString());
        try {
            installNext();
            ADD_FAILURE() << where << ": went over it";
        } catch (const StagedInstallRefusedException& refusal) {
            EXPECT_EQ(refusal.GetCode(), EBUSY) << where;
            EXPECT_EQ(refusal.GetCause(), cause) << where << ": " << refusal.what();
        }
        EXPECT_EQ(ListTree(library.Home.ToString()), before) << where;
    };

    int ready[2] = {};
    ASSERT_EQ(pipe(ready), 0);
    Testing::ChildProcess owner([&] {
        library.Install([&](const List<String>&) {
            if (write(ready[1], "", 1) == 1)
                pause();
        });
        return 0;
    });
    // Should the owner end before it tells, the read ends too.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const auto allNew = ListTree(library.Home.ToString());
    StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
    EXPECT_EQ(ListTree(library.Home.ToString()), allNew);
    expectRefused("live owner", Cause::Busy);
    owner.Kill();
    installNext();
    EXPECT_EQ(library.Recorder.Read(), (std::set<String>{"a", "b", "new", "next"}));

    library.Prepare();
    ASSERT_TRUE(Testing::RunInKilledChild([&] {
        const KillAt kill(folder.GetPath(), KillAt::Rename, 4);
        library.Install();
    }));
    // This process started before the install was made.
    nameAsEarlierVersion(library.Root, getEarlierScopeHash(), getpid());
    expectRefused("earlier version, live owner", Cause::Unfinished);
}

namespace {

/// Each package has files of its own, and replaces one that the library holds.
constexpr int PackageFiles = 15;
const Path SharedFile = "SE/old.wav";

String getPackageContent(int package)
{
    return String::Format("package {}", package);
}

List<String> getPackageRecord(int package)
{
    List<String> record;
    for (int file = 0; file < PackageFiles; ++file)
        record.Add(String::Format("p{}/{}.wav", package, file));
    return record;
}

void installPackage(const Library& library, int package)
{
    StagedInstall staged(library.Root, library.Recorder.GetRecorder());
    const String text = getPackageContent(package);
    for (const String& file : getPackageRecord(package))
        staged.AddFile(library.Root / file, content(text));
    staged.AddFile(library.Root / SharedFile, content(text));
    staged.Commit(getPackageRecord(package));
}

enum Told : char { Held = 'h', Refused = 'r' };

/// Installs the package as a program does, once let go at the making of its staging folder, or once refused with
/// its reason, as it tells through `ready`. Refused, it tries again, as its user would, until it has the library.
/// Answers 0 once installed.
int installWhenLetGo(const Library& library, int package, int ready, int gate, int killedAtRename)
{
    std::optional<Testing::TemporaryFolderHold> hold(std::in_place, ".installing-", ready, gate);
    std::optional<Testing::RenameFault> fault;
    if (killedAtRename > 0)
        fault.emplace(library.Folder.ToString(), killedAtRename, Testing::RenameFault::KillsTheProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            installPackage(library, package);
            return 0;
        } catch (const IOException& exception) {
            const auto* refusal = dynamic_cast<const StagedInstallRefusedException*>(&exception);
            const bool isOthersInstall = refusal && refusal->GetCause() == StagedInstallRefusedException::Cause::Busy;
            if (!isOthersInstall)
                return 2;
            if (hold && !hold->HasHeld()) {
                hold.reset();
                const char told = Refused;
                if (write(ready, &told, 1) != 1)
                    return 3;
            }
            // Waits for the other to let go of the library.
            const FileDescriptor root(open(library.Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (root)
                flock(root.Get(), LOCK_EX);
        }
    }
    return 4;
}

/// What two programs that install at the same moment, the first killed at the rename, make of the library. Answers
/// how many of them passed the check for unfinished installs together, to be held at the making of their staging
/// folders.
int installTwoAtOnce(const Library& library, int killedAtRename, int answers[2])
{
    int ready[2] = {};
    int gate[2] = {};
    if (pipe(ready) != 0 || pipe(gate) != 0)
        return -1;
    std::optional<Testing::ChildProcess> programs[2];
    for (int package = 0; package < 2; ++package) {
        programs[package].emplace([&, package] {
            close(gate[1]);
            close(ready[0]);
            return installWhenLetGo(library, package, ready[1], gate[0], package == 0 ? killedAtRename : 0);
        });
    }
    close(ready[1]);
    close(gate[0]);
    int held = 0;
    for (int told = 0; told < 2; ++told) {
        // A program that fails before it tells would otherwise keep the other held for ever.
        pollfd readable{.fd = ready[0], .events = POLLIN};
        constexpr int Limit = 120'000;
        char byte = 0;
        if (poll(&readable, 1, Limit) != 1 || read(ready[0], &byte, 1) != 1)
            break;
        held += byte == Held;
    }
    close(gate[1]);
    close(ready[0]);
    for (int package = 0; package < 2; ++package)
        answers[package] = programs[package]->Wait();
    return held;
}

/// After the next start: each package is in the library whole, with its record, or not at all, and the file that
/// both replace is that of one that stands, and nothing of a staging folder is left.
void expectWholeAfterNextStart(const Library& library, const int answers[2], const String& where)
{
    StagedInstall::Recover(library.Root, library.Recorder.GetRecorder());
    const std::set<String> recorded = library.Recorder.Read();
    std::set<String> standing;
    for (int package = 0; package < 2; ++package) {
        const List<String> record = getPackageRecord(package);
        const bool isRecorded
            = std::ranges::all_of(record, [&](const String& file) { return recorded.contains(file); });
        const bool isAnyRecorded
            = std::ranges::any_of(record, [&](const String& file) { return recorded.contains(file); });
        EXPECT_EQ(isRecorded, isAnyRecorded) << where << " package " << package;
        if (answers[package] == 0) {
            EXPECT_TRUE(isRecorded) << where << " package " << package;
        } else {
            EXPECT_EQ(answers[package], -SIGKILL) << where << " package " << package;
        }
        for (const String& file : record) {
            const Path path = library.Root / file;
            EXPECT_EQ(FileSystem::Exists(path), isRecorded) << where << " " << file;
            if (isRecorded && FileSystem::Exists(path)) {
                EXPECT_EQ(FileSystem::ReadAllBytes(path), getPackageContent(package)) << where << " " << file;
            }
        }
        if (isRecorded)
            standing.insert(getPackageContent(package));
    }
    if (standing.empty())
        standing.insert("old");
    EXPECT_TRUE(standing.contains(FileSystem::ReadAllBytes(library.Root / SharedFile))) << where;
    for (const Path& entry : FileSystem::GetDirectories(library.Root))
        EXPECT_FALSE(entry.GetFileName().starts_with(".install")) << where << " " << entry;
}

}

// Two programs install into one library at the same moment, both let go where the staging folder is made: no two pass
// the check for unfinished installs together, the second one is refused with its reason while the first works, and
// once it tries again both stand, each with every file recorded.
TEST(StagedInstall, TwoInstallsAtTheSameMomentAreOneAfterTheOther)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        library.Prepare();
        int answers[2] = {};
        EXPECT_EQ(installTwoAtOnce(library, 0, answers), 1) << round;
        EXPECT_THAT(answers, ElementsAre(0, 0)) << round;
        expectWholeAfterNextStart(library, answers, String::Format("round {}", round));
    }
}

// The same with the first killed at each of its renames, whether it came first or tried again after the other had
// stood: no recovery puts back what a killed one replaced over one that stands, and the next start finds each whole.
TEST(StagedInstall, AnInstallKilledBesideAnotherThatCommitsLeavesThatOneWhole)
{
    const Testing::TemporaryFolder folder;
    const Library library(folder.GetPath());
    library.Prepare();
    int renames = 0;
    {
        const Testing::RenameFault counter(folder.GetPath(), std::numeric_limits<int>::max());
        installPackage(library, 0);
        renames = counter.GetCount();
    }
    ASSERT_GT(renames, PackageFiles);
    for (int killed = 1; killed <= renames; ++killed) {
        library.Prepare();
        int answers[2] = {};
        EXPECT_LE(installTwoAtOnce(library, killed, answers), 1) << killed;
        expectWholeAfterNextStart(library, answers, String::Format("killed at {}", killed));
    }
}

// A kill test that fails part way, here before it lets its paused child go, ends that child as it returns: the child
// no longer holds what the test run reads to its end, such as its output.
TEST(StagedInstall, AKillTestThatFailsPartWayEndsItsPausedChild)
{
    int output[2] = {};
    ASSERT_EQ(pipe(output), 0);
    const auto failPartWay = [&] {
        const Testing::ChildProcess paused([&] {
            close(output[0]);
            pause();
            return 0;
        });
        close(output[1]);
        // As an ASSERT that fails returns here.
    };
    failPartWay();
    pollfd ended{.fd = output[0], .events = POLLIN};
    constexpr int Limit = 60'000;
    char byte = 0;
    EXPECT_EQ(poll(&ended, 1, Limit), 1);
    EXPECT_EQ(read(output[0], &byte, 1), 0);
    close(output[0]);
}
