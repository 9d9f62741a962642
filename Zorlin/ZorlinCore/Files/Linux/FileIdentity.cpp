/*
 * Compares files by device and inode number with links followed; a path that stat cannot resolve
 * is the same as none, not even itself.
 */
#include "ZorlinCore/Files/FileIdentity.h"

#include <sys/stat.h>

namespace Zorlin {

std::optional<FileIdentity> FileIdentity::Of(const Path& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool IsSameFile(const Path& first, const Path& second)
{
    const std::optional<FileIdentity> identity = FileIdentity::Of(first);
    return identity && identity == FileIdentity::Of(second);
}

}
