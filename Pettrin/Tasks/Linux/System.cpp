#include "Pettrin/Tasks/System.h"

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/Attempt.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileIdentity.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

/// GIO puts the whole path before it, which leaves no room on the page.
String getReason(const GError& error)
{
    return String(error.message).Split(": ").back();
}

/// Whether a process runs the program file, if this process may look into it: the link shows only to the process's own
/// user and to root. Its command line is no guide, since the process writes that itself, and neither is the link's text
/// alone: a process with a mount namespace of its own may have put any file at the program's path, so the file itself
/// must be the program. Once that has been replaced, the process runs a file that has no name any more, and the text
/// says " (deleted)" after the name it last had, which only a process that sees our mounts can have had.
bool runsProgram(const Path& processFolder, const Path& program)
{
    constexpr StringRef ReplacedMark = " (deleted)";
    const Path link = processFolder / "exe";
    std::error_code error;
    const String target = std::filesystem::read_symlink(link.c_str(), error).string();
    if (error)
        return false;
    if (target == program.ToString())
        return IsSameFile(link, program);
    return target == program.ToString() + ReplacedMark && IsSameFile(processFolder / "ns/mnt", "/proc/self/ns/mnt");
}

}

void ShellDelete(const Path& path, WithoutTrash fallback)
{
    // A file that is out of our reach may well be there, and GIO then has the reason.
    if (struct stat status{}; lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return;

    // GIO creates the trash, but not the folder that it lies in, which root often lacks.
    g_mkdir_with_parents(g_get_user_data_dir(), S_IRWXU);

    g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
    g_autoptr(GError) error = nullptr;
    if (g_file_trash(file, nullptr, &error))
        return;
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        ZORLIN_THROW(FileSystemException(getReason(*error)));

    if (fallback == WithoutTrash::Unlink)
        FileSystem::RemoveFile(path);
    else
        ZORLIN_WARNING(String::Format("{} stays, because its volume has no trash", path));
}

bool IsProgramRunning(const Path& program)
{
    const Path folder = program.GetParent();
    if (!FileSystem::IsDirectory(folder))
        return false;
    const Path expected = FileSystem::GetCanonicalPath(folder) / program.GetFileName();
    return std::ranges::any_of(FileSystem::GetDirectories(GetSystemFolder("proc")),
        [&](const Path& process) { return process.GetFileName().ParseInt() && runsProgram(process, expected); });
}

bool IsWritable(const Path& path)
{
    return access(path.c_str(), W_OK) == 0;
}

std::optional<String> GetFileVersion(const Path& program)
{
    constexpr StringRef Mark = "@(#)FileVersion ";
    String bytes;
    if (FileSystem::IsFile(program))
        Attempt([&] { bytes = FileSystem::ReadAllBytes(program); });

    const auto position = bytes.find(Mark);
    if (position == String::npos)
        return std::nullopt;
    const StringRef rest = StringRef(bytes).substr(position + Mark.size());
    const String version = rest.substr(0, rest.find_first_not_of("0123456789."));
    return version.IsEmpty() ? std::nullopt : std::optional(version);
}

}
