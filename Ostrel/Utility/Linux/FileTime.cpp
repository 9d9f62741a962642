#include "Ostrel/Utility/FileTime.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Path.h"

#include <ctime>
#include <sys/stat.h>

namespace Ostrel {

using Zorlin::IOException;
using Zorlin::String;

constexpr std::int64_t SecondsFrom1601To1970 = 11'644'473'600;
constexpr std::int64_t UnitsPerSecond = 10'000'000;
constexpr std::int64_t NanosecondsPerUnit = 100;

std::int64_t GetFileLastWriteTime(const Zorlin::Path& file)
{
    struct stat status = {};
    if (stat(file.c_str(), &status) != 0)
        ZORLIN_THROW(IOException(String::Format("file not found: {}", file)));
    if (S_ISDIR(status.st_mode))
        ZORLIN_THROW(IOException(String::Format("it is not file: {}", file)));

    // The offset is the one in force when the file was written, so that a change of season does not look like an edit.
    std::tm local = {};
    localtime_r(&status.st_mtim.tv_sec, &local);
    const std::int64_t seconds = status.st_mtim.tv_sec + local.tm_gmtoff + SecondsFrom1601To1970;
    return seconds * UnitsPerSecond + status.st_mtim.tv_nsec / NanosecondsPerUnit;
}

}
