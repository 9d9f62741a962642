#pragma once

#include <cstdint>

namespace Zorlin {
class Path;
}

namespace Ostrel {

/// When the file was last written: local time, in units of 100 ns since 1601-01-01.
/// Throws Zorlin::IOException when the path is missing or names a folder.
std::int64_t GetFileLastWriteTime(const Zorlin::Path& file);

}
