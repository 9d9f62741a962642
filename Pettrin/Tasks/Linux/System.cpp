#include "Pettrin/Tasks/System.h"

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/Attempt.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <fstream>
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

bool runsProgram(const Path& processFolder, StringRef fileName)
{
    if (FileSystem::GetCanonicalPath(processFolder / "exe").GetFileName() == fileName)
        return true;

    // Of another user's process only the name shows, as in "12 (name) S". State Z has ended.
    String status;
    std::getline(std::ifstream((processFolder / "stat").c_str()), status);
    const String start = String::Format("{} ({}) ", processFolder.GetFileName(), fileName);
    return status.starts_with(start) && !status.starts_with(start + "Z");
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

bool IsProgramRunning(StringRef fileName)
{
    return std::ranges::any_of(FileSystem::GetDirectories(GetSystemFolder("proc")),
        [&](const Path& folder) { return folder.GetFileName().ParseInt() && runsProgram(folder, fileName); });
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
