#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// A fault layer between this program and the C library's file calls: once armed, the call with the chosen number
// fails with EIO, or ends the process on the spot, as a full disk or a power cut would.
namespace {

enum class Fault { Fail, Kill };

std::atomic<int> callsToFault = 0;
Fault fault = Fault::Fail;

/// True when this call is the one to fault; then errno is set.
bool faults()
{
    if (callsToFault <= 0 || --callsToFault != 0)
        return false;
    if (fault == Fault::Kill)
        _exit(EXIT_SUCCESS);
    errno = EIO;
    return true;
}

template <typename Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    static auto* real = next<int(const char*, int, ...)>("open");
    return faults() ? -1 : real(path, flags, mode);
}

ssize_t write(int file, const void* bytes, size_t count)
{
    static auto* real = next<ssize_t(int, const void*, size_t)>("write");
    return faults() ? -1 : real(file, bytes, count);
}

ssize_t pwrite(int file, const void* bytes, size_t count, off_t offset)
{
    static auto* real = next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return faults() ? -1 : real(file, bytes, count, offset);
}

int fsync(int file)
{
    static auto* real = next<int(int)>("fsync");
    return faults() ? -1 : real(file);
}

int fchmod(int file, mode_t mode)
{
    static auto* real = next<int(int, mode_t)>("fchmod");
    return faults() ? -1 : real(file, mode);
}

int rename(const char* from, const char* to)
{
    static auto* real = next<int(const char*, const char*)>("rename");
    return faults() ? -1 : real(from, to);
}
}

namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

struct SaveFaultsTest : PrivateHome {
    /// Saves the old settings for real, then the new ones with the fault at the call of that number. False when the
    /// save made fewer calls. Each file holds all of the old or all of the new text either way, and only a failure that
    /// was told leaves an old one.
    bool saveWithFault(int call, Fault kind)
    {
        Preferences store;
        store.SetEditorFontSize(12);
        store.RecentSeItems = {"old"};
        EXPECT_THAT(store.Save(), IsEmpty());
        const String oldSettings = FileSystem::ReadAllBytes(GetSettingFilePath());
        const String oldRecent = FileSystem::ReadAllBytes(GetRecentItemFilePath());

        store.SetEditorFontSize(20);
        store.RecentSeItems = {"new"};
        List<Preferences::SaveFailure> told;
        bool hasFaulted = false;
        if (kind == Fault::Fail) {
            fault = kind;
            callsToFault = call;
            told = store.Save();
            hasFaulted = callsToFault.exchange(0) == 0;
        } else if (const pid_t child = fork(); child == 0) {
            fault = kind;
            callsToFault = call;
            store.Save();
            _exit(EXIT_FAILURE);
        } else {
            int status = 0;
            waitpid(child, &status, 0);
            hasFaulted = WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
        }

        const auto check = [&](const Path& file, StringRef oldText, StringRef newMark) {
            const String text = FileSystem::ReadAllBytes(file);
            if (text == oldText && kind == Fault::Fail) {
                EXPECT_THAT(told, Contains(Field(&Preferences::SaveFailure::File, file))) << "untold at " << call;
            } else if (text != oldText) {
                EXPECT_THAT(text.std_str(), HasSubstr(std::string(newMark))) << file << " at " << call;
                EXPECT_EQ(Reload(file), true) << file << " at " << call;
            }
        };
        check(GetSettingFilePath(), oldSettings, "EditorFontSize = 20");
        check(GetRecentItemFilePath(), oldRecent, "\"new\"");
        return hasFaulted;
    }

    static bool Reload(const Path& file)
    {
        Property::ParseResult result;
        return Property::Value::ParseToml(FileSystem::ReadAllBytes(file), result).IsObject();
    }
};

TEST_F(SaveFaultsTest, EachFailedOrKilledCallLeavesAllOldOrAllNewAndEveryFailureIsTold)
{
    for (const Fault kind : {Fault::Fail, Fault::Kill}) {
        int call = 1;
        while (saveWithFault(call, kind) && !HasFailure())
            ++call;
        // Each file takes at least an open, a write, a sync and a rename.
        EXPECT_GT(call, 8);
    }
}

}
