#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/OpenFileLimit.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace testing;
using namespace Quillon;
using namespace Zorlin;

namespace {

using UnreadSettingsTest = PrivateHome;

}

// Only a file that was read and is damaged is set aside, as the preferences' tests show. One that could not be read,
// for a cause that may pass or that the user can mend, stays where it is, the user is told the system's reason, and
// nothing of the run writes over it, also once the file could be read again.
TEST_F(UnreadSettingsTest, AFileThatCouldNotBeReadIsKeptToldAndNotWrittenOver)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
    constexpr int Unprepared = 77;
    const String settings = "EditorFontSize = 20.0\n";
    const String items = "BGM = []\nSE = ['mine']\n";
    const String favourites = "se = ['a']\n";
    const String keys = "Copy = 'Ctrl+C'\n";
    const String projects = "project = ['/mine.qln']\n";
    const List<Path> files
        = {GetSettingFilePath(), GetRecentItemFilePath(), GetFavoriteFilePath(), GetKeySettingFilePath()};
    const Path told = Home / "told";
    std::optional<rlimit> descriptors;
    const struct {
        const char* name;
        // In the program, before it loads; false where the cause cannot be made.
        std::function<bool()> makeCause;
        // Once it has loaded, as when the cause passes; also here, once the program has ended.
        std::function<void()> endCause;
        const char* reason;
    } causes[] = {
        {"too many open files",
            [&] {
                // The next descriptor is the first that the limit refuses.
                rlimit current{};
                if (getrlimit(RLIMIT_NOFILE, &current) != 0)
                    return false;
                descriptors = current;
                const int next = fcntl(0, F_DUPFD_CLOEXEC, 0);
                close(next);
                const rlimit limit{static_cast<rlim_t>(next), current.rlim_max};
                return next >= 0 && setrlimit(RLIMIT_NOFILE, &limit) == 0;
            },
            [&] {
                if (descriptors)
                    setrlimit(RLIMIT_NOFILE, &*descriptors);
            },
            "Too many open files"},
        // Writable but not readable, as the save could still replace it. A user who may read anything cannot be kept
        // out so.
        {"no right to read",
            [&] {
                for (const Path& file : files)
                    chmod(file.c_str(), S_IWUSR);
                chmod(GetRecentProjectFilePath().c_str(), S_IWUSR);
                return geteuid() != 0;
            },
            [&] {
                for (const Path& file : files)
                    chmod(file.c_str(), S_IRUSR | S_IWUSR);
                chmod(GetRecentProjectFilePath().c_str(), S_IRUSR | S_IWUSR);
            },
            "Permission denied"},
    };
    int made = 0;
    for (const auto& [name, makeCause, endCause, reason] : causes) {
        for (const auto& [file, content] : {std::pair(files[0], settings), std::pair(files[1], items),
                 std::pair(files[2], favourites), std::pair(files[3], keys)})
            FileSystem::WriteAtomically(file, content);
        FileSystem::WriteAtomically(GetRecentProjectFilePath(), projects);
        Testing::ChildProcess program([&] {
            Preferences store;
            if (!makeCause())
                return Unprepared;
            store.Load();
            // The recent projects are read at each change, and a list that cannot be read is not replaced. Without a
            // descriptor to spare no file could be written either, so only the right to read shows it.
            store.AddRecentProject("/new.qln");
            endCause();
            const List<String> problems = store.TakeLoadProblems();
            store.SetEditorFontSize(30);
            store.AddRecentSeItems("new");
            const auto failures = store.Save();
            String text = String::Join(problems, "\n");
            for (const Path& file : files) {
                try {
                    store.RequireWritable(file);
                } catch (const std::exception& exception) {
                    text += String::Format("\nrefused: {}", exception.what());
                }
            }
            FileSystem::WriteAtomically(told, text);
            // Both changes of this run are told as not saved.
            return failures.Count() == 2 ? 0 : 1;
        });
        const int answer = program.Wait();
        endCause();
        if (answer == Unprepared)
            continue;
        ++made;
        EXPECT_EQ(answer, 0) << name;
        const String text = FileSystem::ReadAllBytes(told);
        EXPECT_THAT(text, HasSubstr(reason)) << name;
        EXPECT_THAT(text, Not(HasSubstr(".broken"))) << name;
        for (const auto& [file, content] : {std::pair(files[0], settings), std::pair(files[1], items),
                 std::pair(files[2], favourites), std::pair(files[3], keys)}) {
            EXPECT_EQ(FileSystem::ReadAllBytes(file), content) << name << " " << file;
            EXPECT_THAT(text, HasSubstr("refused: " + file.GetFileName())) << name;
            EXPECT_FALSE(FileSystem::Exists(file.ToString() + ".broken")) << name << " " << file;
        }
        EXPECT_EQ(FileSystem::ReadAllBytes(GetRecentProjectFilePath()), projects) << name;
    }

    if (made == 0)
        GTEST_SKIP() << "no cause could be made";
}
