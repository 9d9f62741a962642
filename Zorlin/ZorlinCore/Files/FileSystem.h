#pragma once

#include "ZorlinCore/Files/EntryLock.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace Zorlin {
class FileStream;
class Stream;
}

namespace Zorlin::FileSystem {

// Queries. They never throw, but answer false, empty or nothing.

bool Exists(const Path& path);
bool IsFile(const Path& path);
/// A file that holds its bytes, as opposed to a device, a pipe or a socket, whose length is unknown or which may never
/// end. Links are followed.
bool IsRegularFile(const Path& path);
bool IsDirectory(const Path& path);
std::optional<std::chrono::system_clock::time_point> GetModificationTime(const Path& path);

/// Appends the folder's files sorted by name; those of a sub-folder come where its name falls.
/// Links to folders are not followed.
void GetFiles(const Path& directory, List<Path>& files, bool recursive);
List<Path> GetFiles(const Path& directory, bool recursive = false);

/// The folder's direct sub-folders, sorted by name.
List<Path> GetDirectories(const Path& directory);

/// The path from the root, without "." and "..". The canonical one also has its links resolved, as far as it exists.
Path GetAbsolutePath(const Path& path);
Path GetCanonicalPath(const Path& path);

// Changes. They throw FileSystemException.

/// Creates the folder with its missing parents. False when it existed already.
bool CreateDirectories(const Path& path);

/// False for an empty path. A missing file is a failure.
bool RemoveFile(const Path& path);

/// Removes a file or a folder with all that it holds, without following links. False when there was nothing.
bool RemoveAll(const Path& path);

/// Gives a file another name in the same volume, unless that name is taken by anything, a dangling link too; a check
/// beforehand could not ensure this, since the name may be taken in between. False when it is taken.
bool RenameWithoutReplacing(const Path& from, const Path& to);

// Whole files. They throw IOException.

/// Settings files and small records take some kilobytes; one far longer is damage, refused before it is read whole.
inline constexpr std::uint64_t MaxSettingsFileBytes = 16 << 20;

/// For a path that a user's file names, where a device would be read without end and a pipe waited on: throws
/// IOException (ENODEV) unless `file`, open at `path`, holds its bytes. Open it without waiting (FileStream does).
void RequireRegularFile(const FileStream& file, const Path& path);
/// The same for a path that is about to be given to a library that opens it itself. A missing file passes, so that
/// the library reports it as it does.
void RequireRegularFile(const Path& path);

String ReadAllBytes(const Path& path);
/// Refuses a file longer than `maxBytes` before reading it, or after reading at most one byte more, so that a file that
/// is damaged, keeps growing or never ends (a link to a device) cannot take all memory.
String ReadAllBytes(const Path& path, std::uint64_t maxBytes);
/// The same for a file that is open already, read from where it stands; `name` names it in the failure.
String ReadAllBytes(FileStream& file, StringRef name, std::uint64_t maxBytes);

/// Creates or replaces a file so that, whatever fails or is killed, it is either all old or all new. An existing file
/// keeps its permissions, and a link stays a link. `write` fills the new file; its exceptions pass through.
void WriteAtomically(const Path& path, const std::function<void(Stream&)>& write);
void WriteAtomically(const Path& path, StringRef content);

/// The same for a writer that needs a file name: `create` fills an empty temporary file beside the target.
void ReplaceAtomically(const Path& path, const std::function<void(const Path& temporary)>& create);
/// Removes the temporary files that processes which ended while they replaced files in the folder so left there.
void RemoveUnfinishedReplacements(const Path& folder);
/// Removes the temporary folders and files (see TemporaryDirectory) that processes which ended left in the folder, but
/// none that holds work to recover.
void RemoveTemporaryLeftovers(const Path& folder);

/// What becomes of a marked entry once nobody works on it any more.
enum class Leftover {
    /// The next temporary folder or file in the same folder removes it.
    Removed,
    /// It holds unfinished work, which nothing but its owner's recovery, through FindLeftovers, may take away.
    Recovered,
};

/// A leftover that this process has taken in hand: no other process takes it while the lock lives.
struct TakenLeftover {
    Path Entry;
    EntryLock Lock;
};

struct FoundLeftovers {
    List<TakenLeftover> Ended;
    /// Those that a live process still works on, or that an earlier version marked so that this one cannot tell.
    List<Path> InUse;
};

/// The folder's entries that begin with `prefix` and that this user's processes marked as their temporary folders and
/// files (see TemporaryDirectory), of either kind: those that nobody works on any more, taken in hand so that what
/// they hold can be saved, and the others.
FoundLeftovers FindLeftovers(const Path& folder, StringRef prefix);
/// The same one at a time: each that nobody works on is handed over taken in hand, and let go before the next is
/// taken, so that a folder with many holds no descriptor for each at once. Answers the others. Both throw
/// FileSystemException when the folder cannot be listed, or a leftover cannot be looked at, as when every file
/// descriptor is in use: such a leftover is not one that another process holds.
List<Path> ForEachLeftover(
    const Path& folder, StringRef prefix, const std::function<void(TakenLeftover& leftover)>& handle);
/// The prefix followed by a mark that makes the entry a leftover of the kind once nobody holds an EntryLock on it. The
/// owner takes the lock as soon as it has made the entry, before any work on it, and keeps it for as long as it works
/// on it. The mark is unique to the call; the caller may append more.
String MarkAsOurs(StringRef prefix, Leftover kind = Leftover::Removed);

/// Copies with the permissions and the modification time, replacing the destination atomically. A source that is not
/// a regular file, such as a device that never ends, is refused as RequireRegularFile does. `checkpoint`, when given,
/// is called before each mebibyte; what it throws ends the copy, removes what was copied and passes through, with the
/// destination as it was.
void CopyFile(const Path& source, const Path& destination, const std::function<void()>& checkpoint = {});

/// Writes what the system holds in memory for the volume of the path to the disk, so that it outlasts a power failure.
/// A failure is no error: the files are in place either way.
void SyncVolume(const Path& path);

// Special folders. Each is empty when it cannot be determined, and none but the runtime folder is created.

Path GetExecutablePath();
Path GetExecutableDirectory();
Path GetHomeDirectory();

/// XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME, with their defaults in the home folder.
Path GetLocalAppDataDirectory();
Path GetConfigDirectory();
Path GetCacheDirectory();

/// XDG_DATA_DIRS, most important first.
List<Path> GetSystemDataDirectories();

/// The existing folders of the user's and the system's fonts.
List<Path> GetFontDirectories();

enum class UserDirectory { Desktop, Documents, Downloads, Music, Pictures, Videos };

/// The folder that the desktop names for the purpose, or the home folder when there is none.
Path GetUserDirectory(UserDirectory directory);

/// The folder for temporary files, which other users may share; see TemporaryDirectory for a private one.
Path GetTemporaryDirectory();

/// A folder that only this user can enter and that can be written, for sockets and lock files: XDG_RUNTIME_DIR, or
/// else (also when that one is mounted read-only) one that is created in the temporary folder. Throws
/// FileSystemException when no such folder can be had.
Path GetRuntimeDirectory();

/// Creates a folder that only this user can enter, or makes the user's existing one so. Throws FileSystemException,
/// also when the name is a link or belongs to someone else.
void CreatePrivateDirectory(const Path& path);

/// The name with each of " * / : < > ? \ | replaced by "_". Throws InvalidOperationException for invalid UTF-8.
String ToSafeFileName(StringRef name);

}
