#pragma once

#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Threads/Process.h"

#include <map>
#include <optional>

// A program started with these variables counts its calls that change what lies below the folders: those that create,
// open for writing, rename, link or remove an entry there, as far as they succeed. It ends itself (SIGKILL) right after
// the one of the given number, so that what that call did stays and nothing after it happens. Each counted call writes
// the count so far to a file, so a first run that is not killed tells how many calls there are to kill at. The
// programs that it starts are not counted. A test program that starts such a program defines FILE_CALL_KILLER_LIBRARY
// as the library's path; one that links the library may arm it in its own process instead.
extern "C" void FileCallKillerArm(const char* folders, long killedCall, const char* countFile);

namespace Testing::FileCallKiller {

inline Zorlin::String joinFolders(const Zorlin::List<Zorlin::Path>& folders)
{
    Zorlin::List<Zorlin::String> names;
    for (const Zorlin::Path& folder : folders)
        names.Add(folder.ToString());
    return Zorlin::String::Join(names, ":");
}

#ifdef FILE_CALL_KILLER_LIBRARY
// Kills at no call when the number is 0.
inline std::map<Zorlin::String, std::optional<Zorlin::String>> MakeEnvironment(
    const Zorlin::List<Zorlin::Path>& folders, int killedCall, const Zorlin::Path& countFile)
{
    // A program built with the address sanitizer wants its run-time library first, which a preloaded one comes before.
    const auto sanitizer = Zorlin::Process::GetEnvironmentVariable("ASAN_OPTIONS");
    return {
        {"LD_PRELOAD", FILE_CALL_KILLER_LIBRARY},
        {"FILE_CALL_KILLER_FOLDERS", joinFolders(folders)},
        {"FILE_CALL_KILLER_CALL", Zorlin::String::Format("{}", killedCall)},
        {"FILE_CALL_KILLER_COUNT", countFile.ToString()},
        {"ASAN_OPTIONS", (sanitizer ? *sanitizer + ":" : Zorlin::String()) + "verify_asan_link_order=0"},
    };
}
#endif

// The same in this process, which links the library; the count starts anew.
inline void Arm(const Zorlin::List<Zorlin::Path>& folders, int killedCall, const Zorlin::Path& countFile)
{
    FileCallKillerArm(joinFolders(folders).c_str(), killedCall, countFile.c_str());
}

// What the count file says; 0 when it has not been written.
inline int ReadCount(const Zorlin::Path& countFile)
{
    if (!Zorlin::FileSystem::Exists(countFile))
        return 0;
    return Zorlin::FileSystem::ReadAllBytes(countFile).Trim().ParseInt().value_or(0);
}

}
