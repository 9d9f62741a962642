/*
 * Finds the user's and the system's folders from environment variables, the password database,
 * user-dirs.dirs and /proc. Variables that hold an absolute path come first; otherwise defaults
 * apply, many of them below the home directory, which itself falls back from HOME to the password
 * entry. An empty path means that nothing was found. GetRuntimeDirectory accepts a configured
 * folder only if it is private to the effective user, and otherwise has CreatePrivateDirectory
 * make one in the temporary directory.
 */
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorlin::FileSystem {

namespace {

/// By the XDG rules, a variable that holds a relative path counts as not set.
Path getFolderVariable(const char* name)
{
    const Path path = std::getenv(name);
    return path.IsAbsolute() ? GetAbsolutePath(path) : Path();
}

Path getBaseDirectory(const char* variable, StringRef defaultBelowHome)
{
    if (Path path = getFolderVariable(variable); !path.IsEmpty())
        return path;
    // An empty home is passed on, since joined with the default it would give a path relative to
    // the working directory.
    const Path home = GetHomeDirectory();
    return home.IsEmpty() ? home : home / defaultBelowHome;
}

StringRef getVariableName(UserDirectory directory)
{
    // In the order of UserDirectory, whose value is the index; at throws for one past the end.
    constexpr std::array Names{"XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR", "XDG_MUSIC_DIR",
        "XDG_PICTURES_DIR", "XDG_VIDEOS_DIR"};
    return Names.at(static_cast<std::size_t>(directory));
}

/// Reads the rest of a line such as XDG_MUSIC_DIR="$HOME/My \"Music\"", from behind its opening quote.
Path parseUserDirectory(StringRef text)
{
    constexpr StringRef Home = "$HOME";
    String path;
    if (text.starts_with(Home)) {
        path = GetHomeDirectory().ToString();
        text.remove_prefix(Home.size());
    }
    // With home /home/user, the line above gives /home/user/My "Music": the backslash is dropped
    // and the quote behind it does not end the path.
    for (std::size_t index = 0; index < text.size() && text[index] != '"'; ++index) {
        if (text[index] == '\\' && index + 1 < text.size())
            ++index;
        path += text[index];
    }
    return path;
}

Path findConfiguredUserDirectory(UserDirectory directory)
{
    String configuration;
    try {
        configuration = ReadAllBytes(GetConfigDirectory() / "user-dirs.dirs", MaxSettingsFileBytes);
    } catch (const IOException&) {
        return {};
    }

    const String prefix = getVariableName(directory) + "=\"";
    Path path;
    // The last matching line wins, as it would in a shell; a line behind # does not match.
    for (const StringRef line : StringRef(configuration).Split("\n")) {
        if (line.TrimStart().starts_with(prefix))
            path = parseUserDirectory(line.TrimStart().substr(prefix.size()));
    }
    return path;
}

bool isPrivateDirectory(const Path& path)
{
    // The mode must be exactly 0700, so 0750 is refused. AT_EACCESS asks for the effective user,
    // whom the owner check also uses.
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & ACCESSPERMS) == S_IRWXU && faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}

Path GetExecutablePath()
{
    std::array<char, PATH_MAX> buffer{};
    const auto length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};

    // The system adds this once the file has been replaced, as an update does.
    constexpr StringRef DeletedMark = " (deleted)";
    // readlink adds no terminating null, so the length bounds the path. A file whose own name ends
    // with the mark still exists and keeps it.
    StringRef path(buffer.data(), static_cast<std::size_t>(length));
    if (path.ends_with(DeletedMark) && !Exists(path))
        path.remove_suffix(DeletedMark.size());
    return path;
}

Path GetExecutableDirectory()
{
    return GetExecutablePath().GetParent();
}

Path GetHomeDirectory()
{
    if (Path home = getFolderVariable("HOME"); !home.IsEmpty())
        return home;

    // getpwuid_r puts the entry's strings into storage and leaves found null when the user has no
    // entry.
    std::array<char, 4 * PATH_MAX> storage{};
    passwd entry{};
    passwd* found = nullptr;
    getpwuid_r(geteuid(), &entry, storage.data(), storage.size(), &found);
    return found ? Path(found->pw_dir) : Path();
}

Path GetLocalAppDataDirectory()
{
    return getBaseDirectory("XDG_DATA_HOME", ".local/share");
}

Path GetConfigDirectory()
{
    return getBaseDirectory("XDG_CONFIG_HOME", ".config");
}

Path GetCacheDirectory()
{
    return getBaseDirectory("XDG_CACHE_HOME", ".cache");
}

List<Path> GetSystemDataDirectories()
{
    List<Path> directories;
    for (const Path path : StringRef(std::getenv("XDG_DATA_DIRS")).Split(":")) {
        // Empty and relative parts are passed over; the defaults apply only if none is left.
        if (path.IsAbsolute())
            directories.Add(GetAbsolutePath(path));
    }
    return directories.empty() ? List<Path>{"/usr/local/share", "/usr/share"} : directories;
}

List<Path> GetFontDirectories()
{
    List<Path> candidates{GetLocalAppDataDirectory() / "fonts", GetHomeDirectory() / ".fonts"};
    for (const Path& directory : GetSystemDataDirectories())
        candidates.Add(directory / "fonts");
    // Already listed when the default data directories apply; the check below drops the second
    // one.
    candidates.Add("/usr/share/fonts");

    List<Path> directories;
    for (const Path& candidate : candidates) {
        if (IsDirectory(candidate) && !directories.Contains(candidate))
            directories.Add(candidate);
    }
    return directories;
}

Path GetUserDirectory(UserDirectory directory)
{
    const Path path = findConfiguredUserDirectory(directory);
    return path.IsAbsolute() && IsDirectory(path) ? GetAbsolutePath(path) : GetHomeDirectory();
}

Path GetTemporaryDirectory()
{
    const Path path = getFolderVariable("TMPDIR");
    return IsDirectory(path) ? path : "/tmp";
}

Path GetRuntimeDirectory()
{
    if (Path path = getFolderVariable("XDG_RUNTIME_DIR"); isPrivateDirectory(path))
        return path;

    // The user id keeps users who share the temporary directory apart.
    Path path = GetTemporaryDirectory() / String::Format("zorlin-runtime-{}", geteuid());
    CreatePrivateDirectory(path);
    return path;
}

void CreatePrivateDirectory(const Path& path)
{
    const Path absolute = GetAbsolutePath(path);
    const auto fail
        = [&](int code) { throw FileSystemException(String::Format("failed to create directory {}", absolute), code); };
    const auto require = [&](bool succeeded) {
        if (!succeeded)
            fail(errno);
    };

    CreateDirectories(absolute.GetParent());
    require(mkdir(absolute.c_str(), S_IRWXU) == 0 || errno == EEXIST);

    // In a shared folder, someone else may have prepared the name.
    const FileDescriptor directory(open(absolute.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status { };
    // Checked and changed through one descriptor, so both concern the same folder even if the name
    // is replaced meanwhile.
    require(directory && fstat(directory.Get(), &status) == 0);
    if (status.st_uid != geteuid())
        fail(EPERM);
    // Narrows a folder that was there with wider rights, such as 0755, to 0700.
    require(fchmod(directory.Get(), S_IRWXU) == 0);
}

}
