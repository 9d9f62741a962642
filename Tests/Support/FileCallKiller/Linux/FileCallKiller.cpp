// Preloaded into a program, this takes the place of the C library's calls that change entries of folders. See
// FileCallKiller.h for what it does; it uses nothing of ours, since it runs in programs that do not link our tests.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What one arming sets, replaced as a whole by the next. A KilledCall of 0 kills nothing, since
// the count is at least 1 when it is compared; a CountFile of -1 means that the count is not
// written.
struct Settings {
    std::vector<std::string> Folders;
    long KilledCall = 0;
    int CountFile = -1;
};

// Guards the settings and the count, so that raising the count, writing it and killing at it are
// one step among threads. It is not recursive: nothing that runs under it may call one of the
// counted functions below in a way that counts.
std::mutex mutex;
Settings settings;
long counted = 0;
/// Read without the lock, since a sanitizer's calls come before the threads library can lock.
std::atomic<bool> isArmed = false;

/// Found once, and kept where no guard of a static is needed: the thread sanitizer's run-time library opens its log
/// through these calls before it can serve the guard's lock.
template <typename Function>
Function* findOriginal(std::atomic<void*>& found, const char* name)
{
    // Two threads may both find it empty and both look the name up; they store the same address,
    // so no lock is needed. RTLD_NEXT searches the libraries after this one, where a plain lookup
    // could find our own function and call it without end.
    void* original = found.load(std::memory_order_acquire);
    if (original == nullptr) {
        original = dlsym(RTLD_NEXT, name);
        found.store(original, std::memory_order_release);
    }
    return reinterpret_cast<Function*>(original);
}

int openCountFile(const char* file)
{
    static std::atomic<void*> found;
    // Goes past our own open, which would count this call when an earlier arming is still in
    // force, and so wait for the lock that configure already holds.
    const auto original = findOriginal<int(const char*, int, ...)>(found, "open");
    // O_TRUNC drops the count of an earlier run, and O_CLOEXEC keeps the descriptor from programs
    // that are started later. A file that cannot be opened gives -1, and calls are then counted
    // without being written.
    return file == nullptr ? -1 : original(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void configure(const char* folders, long killedCall, const char* countFile)
{
    const std::scoped_lock lock(mutex);
    if (settings.CountFile >= 0)
        close(settings.CountFile);
    settings = {{}, killedCall, openCountFile(countFile)};
    counted = 0;
    std::string_view rest = folders == nullptr ? "" : folders;
    // Splits at the colons and skips empty parts: "/a::/b" gives "/a" and "/b". Without a further
    // colon, substr takes the whole rest and the loop ends after it.
    for (std::size_t colon = rest.find(':');; colon = rest.find(':')) {
        if (!rest.substr(0, colon).empty())
            settings.Folders.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    // Set last, when the folders are complete. Arming with no folders switches the counting off.
    isArmed = !settings.Folders.empty();
}

/// Armed by the variables; the programs that this one starts are not counted.
__attribute__((constructor)) void configureFromEnvironment()
{
    const char* call = std::getenv("FILE_CALL_KILLER_CALL");
    // configure has copied or used the values by the time it returns, so the variables can be
    // removed from the environment afterwards.
    configure(std::getenv("FILE_CALL_KILLER_FOLDERS"), call == nullptr ? 0 : std::atol(call),
        std::getenv("FILE_CALL_KILLER_COUNT"));
    for (const char* name : {"FILE_CALL_KILLER_FOLDERS", "FILE_CALL_KILLER_CALL", "FILE_CALL_KILLER_COUNT"})
        unsetenv(name);
    // Only where the variables armed it: a test program that links this keeps its own.
    if (!settings.Folders.empty())
        unsetenv("LD_PRELOAD");
}

/// The path as absolute, without resolving links: what the program named.
std::string makeAbsolute(int folder, const char* path)
{
    if (path == nullptr)
        return {};
    if (path[0] == '/')
        return path;
    // getcwd ends its text with a zero, so the length is found with strlen; readlink does not, so
    // its result gives the length. With descriptor 7 open on /tmp/x, the path "a" becomes
    // "/tmp/x/a".
    std::string base(4096, '\0');
    if (folder == AT_FDCWD) {
        if (getcwd(base.data(), base.size()) == nullptr)
            return path;
        base.resize(std::strlen(base.c_str()));
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t length = readlink(link.c_str(), base.data(), base.size());
        base.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    }
    return base + "/" + path;
}

// Compares text only. The folder "/tmp/a" covers "/tmp/a/x", but neither "/tmp/ab" nor "/tmp/a"
// itself, because a slash has to follow the prefix. A folder must therefore be given as absolute
// and without a slash at its end.
bool isCounted(const std::string& path)
{
    for (const std::string& folder : settings.Folders) {
        if (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/')
            return true;
    }
    return false;
}

/// Counts a call that succeeded on those paths, and ends the process after the one to kill at.
void count(int result, int folder, const char* path, int otherFolder = AT_FDCWD, const char* other = nullptr)
{
    if (result < 0 || !isArmed)
        return;
    // Finding the paths and writing the count may change errno, which the program must find as its
    // own call left it.
    const int savedError = errno;
    const std::scoped_lock lock(mutex);
    // A call with two paths counts once, even when both lie below the folders.
    if (isCounted(makeAbsolute(folder, path)) || (other != nullptr && isCounted(makeAbsolute(otherFolder, other)))) {
        ++counted;
        if (settings.CountFile >= 0) {
            const std::string text = std::to_string(counted) + "\n";
            // Writes over the start of the file without cutting it, which is enough because the
            // count only grows between armings: "10" and its line end cover "9" and its own.
            if (pwrite(settings.CountFile, text.data(), text.size(), 0) < 0)
                std::abort();
        }
        // Comes after the write, so the file already holds the number of the call that was killed
        // at. SIGKILL cannot be caught, so no handler, destructor or flush of a stream runs.
        if (counted == settings.KilledCall)
            raise(SIGKILL);
    }
    errno = savedError;
}

}

// Visible even in a library built with hidden symbols, so that a program that links it can arm it
// by this name.
extern "C" __attribute__((visibility("default"))) void FileCallKillerArm(
    const char* folders, long killedCall, const char* countFile)
{
    configure(folders, killedCall, countFile);
}

namespace {

// O_RDONLY has no bit of its own, so an open just for reading gives false. Opening for writing is
// enough to count, whether or not anything is written later.
bool changesFile(int flags)
{
    return (flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) != 0;
}

// Looks for the letters anywhere in the mode: "r" and "rb" do not count, while "r+", "w" and "ab"
// do.
bool changesFile(const char* mode)
{
    return mode != nullptr && std::strpbrk(mode, "wa+") != nullptr;
}

mode_t getMode(int flags, va_list& arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}

// Defines a function under the C library's own name, so that the program's calls land here. It
// passes the call on first and counts afterwards, so what the call did is in place when the
// process ends. Each expansion has its own `found`, and #name makes the text to look up. The mode
// can be passed on in every case, since the original ignores it unless it creates a file.
#define OPEN_AT(name)                                                                                                  \
    extern "C" int name(int folder, const char* path, int flags, ...)                                                  \
    {                                                                                                                  \
        static std::atomic<void*> found;                                                                               \
        const auto original = findOriginal<int(int, const char*, int, ...)>(found, #name);                             \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = getMode(flags, arguments);                                                                 \
        va_end(arguments);                                                                                             \
        const int result = original(folder, path, flags, mode);                                                        \
        if (changesFile(flags))                                                                                        \
            count(result, folder, path);                                                                               \
        return result;                                                                                                 \
    }

// The same for the calls without a folder, whose relative paths start at the current one.
#define OPEN(name)                                                                                                     \
    extern "C" int name(const char* path, int flags, ...)                                                              \
    {                                                                                                                  \
        static std::atomic<void*> found;                                                                               \
        const auto original = findOriginal<int(const char*, int, ...)>(found, #name);                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = getMode(flags, arguments);                                                                 \
        va_end(arguments);                                                                                             \
        const int result = original(path, flags, mode);                                                                \
        if (changesFile(flags))                                                                                        \
            count(result, AT_FDCWD, path);                                                                             \
        return result;                                                                                                 \
    }

// Streams need their own version, because the C library opens their files internally and not
// through the open above. The pointer is turned into 0 or -1 to fit the test for success in count.
#define FOPEN(name)                                                                                                    \
    extern "C" FILE* name(const char* path, const char* mode)                                                          \
    {                                                                                                                  \
        static std::atomic<void*> found;                                                                               \
        const auto original = findOriginal<FILE*(const char*, const char*)>(found, #name);                             \
        FILE* result = original(path, mode);                                                                           \
        if (changesFile(mode))                                                                                         \
            count(result == nullptr ? -1 : 0, AT_FDCWD, path);                                                         \
        return result;                                                                                                 \
    }

// The names with 64 are symbols of their own, which programs built for large files call, so each
// needs its own function.
OPEN(open)
OPEN(open64)
OPEN_AT(openat)
OPEN_AT(openat64)
FOPEN(fopen)
FOPEN(fopen64)

extern "C" int creat(const char* path, mode_t mode)
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, mode_t)>(found, "creat");
    const int result = original(path, mode);
    // Counts without looking at flags, since creat by definition creates or empties the file and
    // opens it for writing.
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, const char*)>(found, "rename");
    const int result = original(from, to);
    // Both names are given, so a move into the folders counts as well as one out of them.
    count(result, AT_FDCWD, from, AT_FDCWD, to);
    return result;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(int, const char*, int, const char*)>(found, "renameat");
    const int result = original(fromFolder, from, toFolder, to);
    // Each name is resolved against its own folder, as the call itself does.
    count(result, fromFolder, from, toFolder, to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(int, const char*, int, const char*, unsigned)>(found, "renameat2");
    const int result = original(fromFolder, from, toFolder, to, flags);
    count(result, fromFolder, from, toFolder, to);
    return result;
}

extern "C" int link(const char* from, const char* to) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, const char*)>(found, "link");
    const int result = original(from, to);
    // Only the new name is given: the entry at `from` stays as it was.
    count(result, AT_FDCWD, to);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(int, const char*, int, const char*, int)>(found, "linkat");
    const int result = original(fromFolder, from, toFolder, to, flags);
    count(result, toFolder, to);
    return result;
}

extern "C" int symlink(const char* target, const char* path) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, const char*)>(found, "symlink");
    const int result = original(target, path);
    // The target is just the text that the link holds, so only the place of the link itself
    // decides.
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int symlinkat(const char* target, int folder, const char* path) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, int, const char*)>(found, "symlinkat");
    const int result = original(target, folder, path);
    count(result, folder, path);
    return result;
}

extern "C" int unlink(const char* path) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*)>(found, "unlink");
    const int result = original(path);
    // The entry is gone by now, which does no harm, since the path is made absolute as text and
    // never looked up.
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(int, const char*, int)>(found, "unlinkat");
    const int result = original(folder, path, flags);
    // Counts the removal of a folder, with AT_REMOVEDIR, just like that of a file.
    count(result, folder, path);
    return result;
}

extern "C" int remove(const char* path) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*)>(found, "remove");
    const int result = original(path);
    // The C library removes the entry internally, without coming through the unlink or rmdir here,
    // so the call is counted once.
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int rmdir(const char* path) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*)>(found, "rmdir");
    const int result = original(path);
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(const char*, mode_t)>(found, "mkdir");
    const int result = original(path, mode);
    // A folder that exists already makes the call fail, so code that makes a whole path adds to
    // the count only for the folders that are new.
    count(result, AT_FDCWD, path);
    return result;
}

extern "C" int mkdirat(int folder, const char* path, mode_t mode) noexcept
{
    static std::atomic<void*> found;
    const auto original = findOriginal<int(int, const char*, mode_t)>(found, "mkdirat");
    const int result = original(folder, path, mode);
    count(result, folder, path);
    return result;
}
