#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Testing {

// Far longer than any file of ours may be.
inline constexpr std::uint64_t HugeFileBytes = std::uint64_t{2} << 30;

// A sparse file of that many bytes, which begins with `start` and takes no room on the disk. Creates the folder too.
void WriteHugeFile(const std::string& path, std::string_view start = {}, std::uint64_t bytes = HugeFileBytes);

// The bytes of the files in the folder and in its sub-folders; a file that goes meanwhile counts none.
std::uint64_t CountFolderBytes(const std::string& folder);

// By how many MB the peak of the memory resident in this process rose above what was resident before the call.
double MeasurePeakMegabytes(const std::function<void()>& call);

}
