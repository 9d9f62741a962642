#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/StagedInstall.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <limits>
#include <memory>
#include <optional>
#include <set>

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

        // Killed while it writes aside, at each rename, the last being the record's, and at the end.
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

                auto expected = killed >= renames ? allNew : allOld;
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
                const bool isNew = killed >= renames;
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
// what it had taken in hand, and still recovers the other installs.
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
    // The one whose recovery failed waits, and no later install removes it.
    {
        StagedInstall next(root, record.GetRecorder());
        next.AddFile(root / "next.wav", content("next"));
        next.Commit({"next"});
    }
    int waiting = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.c_str()))
        waiting += FileSystem::Exists(Path(entry.path().native()) / "committed.json");
    EXPECT_EQ(waiting, 1);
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
