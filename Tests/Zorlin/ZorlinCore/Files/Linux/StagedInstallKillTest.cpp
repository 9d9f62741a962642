#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/StagedInstall.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <memory>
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

// A killed install cannot take back its moves, nor make its record. Wherever it was killed, the next start, or the next
// install, finds the folder as it was, without the files that it added, or, once it had made every move, with all of
// them and the record agreeing.
TEST(StagedInstall, AKilledInstallIsFoundAllOldOrAllNewWithItsRecord)
{
    const Testing::TemporaryFolder folder;
    const Path root = folder / "library";
    const Record record(folder / "record");
    const auto prepare = [&](const Path& library) {
        FileSystem::RemoveAll(library);
        FileSystem::RemoveAll(folder / "record");
        FileSystem::CreateDirectories(library / "SE");
        FileSystem::WriteAtomically(library / "SE/old.wav", "old");
        FileSystem::WriteAtomically(library / "kept.wav", "kept");
    };
    prepare(folder / "whole");
    {
        StagedInstall whole(folder / "whole");
        stage(whole, folder / "whole");
        whole.Commit();
    }
    const auto allNew = ListTree(folder / "whole");

    // The plan, a.wav, old.wav aside, the new old.wav, b.wav, the plan marked as done, the record, and the end.
    constexpr int Steps = 8;
    constexpr int FirstOfTheNew = 7;
    for (const bool isNextStart : {true, false}) {
        for (int killed = 1; killed <= Steps; ++killed) {
            prepare(root);
            const auto allOld = ListTree(root.ToString());
            ASSERT_TRUE(Testing::RunInKilledChild([&] {
                StagedInstall staged(root, record.GetRecorder());
                stage(staged, root);
                const Testing::RenameFault fault(folder.GetPath(), killed, Testing::RenameFault::KillsTheProcess);
                staged.Commit(Recorded);
            }));

            std::map<std::string, std::string> found;
            std::set<String> recorded;
            if (isNextStart) {
                StagedInstall::Recover(root, record.GetRecorder());
                found = ListTree(root.ToString());
                recorded = record.Read();
            } else {
                {
                    StagedInstall next(root, record.GetRecorder());
                    next.AddFile(root / "next.wav", content("next"));
                    next.Commit({"next"});
                }
                found = ListTree(root.ToString());
                EXPECT_EQ(found["next.wav"], "next");
                found.erase("next.wav");
                recorded = record.Read();
                recorded.erase("next");
            }
            const bool isNew = killed >= FirstOfTheNew;
            EXPECT_EQ(found, isNew ? allNew : allOld) << killed << " " << isNextStart;
            EXPECT_EQ(recorded, isNew ? std::set<String>(Recorded.begin(), Recorded.end()) : std::set<String>())
                << killed << " " << isNextStart;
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
// install's to take away.
TEST(StagedInstall, TheRecoveryOfAKilledInstallRemovesNothingThroughALink)
{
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
    FileSystem::CreateDirectories(folder / "outside");
    FileSystem::WriteAtomically(folder / "outside/a.wav", "the user's");
    FileSystem::RemoveAll(root / "BGM/新");
    std::filesystem::create_directory_symlink((folder / "outside").c_str(), (root / "BGM/新").c_str());
    StagedInstall::Recover(root, {});
    EXPECT_EQ(Testing::ReadFile(folder / "outside/a.wav"), "the user's");
    EXPECT_EQ(Testing::ReadFile((root / "SE/old.wav").ToString()), "old");
}
