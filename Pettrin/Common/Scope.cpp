/*
 * Works out the folders of each scope, with the machine-wide ones below a root that an environment
 * variable can redirect. When the user's data folder is unknown, GetInstallFolder returns an empty
 * path, while GetDataFolder throws.
 */
#include "Pettrin/Common/Scope.h"

#include "QuillonLib/Base/Folders.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

namespace Quillon::Setup {

using namespace Zorlin;

Path GetSystemRoot()
{
    const Path root = Process::GetEnvironmentVariable(SystemRootVariable).value_or("");
    return root.IsEmpty() ? "/" : FileSystem::GetAbsolutePath(root);
}

Path GetSystemFolder(StringRef relativePath)
{
    const Path root = GetSystemRoot();
    return (root == "/" ? Path() : root) / relativePath;
}

Path GetInstallFolder(Scope scope)
{
    const Path base = scope == Scope::AllUsers ? GetSystemFolder("opt") : FileSystem::GetLocalAppDataDirectory();
    // Joining the product folder to an empty base would hide from the caller that the place is
    // unknown.
    return base.IsEmpty() ? base : base / ProductFolderName;
}

Path GetDataFolder(Scope scope)
{
    Path folder
        = scope == Scope::AllUsers ? GetSystemFolder("usr/local/share") : FileSystem::GetLocalAppDataDirectory();
    if (folder.IsEmpty())
        ZORLIN_THROW(InvalidOperationException("the data folder is unknown"));
    return folder;
}

bool IsSameFolder(const Path& first, const Path& second)
{
    // Empty and relative paths equal nothing, so two unknown folders never count as the same.
    return first.IsAbsolute() && second.IsAbsolute()
        && FileSystem::GetCanonicalPath(first) == FileSystem::GetCanonicalPath(second);
}

}
