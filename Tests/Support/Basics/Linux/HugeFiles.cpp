/*
 * Makes sparse files, adds up file sizes below a folder and measures memory peaks through Linux's
 * /proc. A measurement resets the kernel's peak mark, reads the resident size, runs the call and
 * then reads the peak, so the order matters; memory that other threads take meanwhile counts as
 * well.
 */
#include "Tests/Support/Basics/HugeFiles.h"

#include <filesystem>
#include <fstream>

namespace Testing {

namespace {

constexpr double KilobytesPerMegabyte = 1024;

double readMegabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    // Compares whole words, so the key needs its colon, as in "VmRSS:". The number after it is in
    // kB: 2048 gives 2. A key that is not found gives 0.
    for (std::string word; status >> word && word != key;) { }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / KilobytesPerMegabyte;
}

}

void WriteHugeFile(const std::string& path, std::string_view start, std::uint64_t bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << start;
    // The stream above is a temporary and has closed by now, so its bytes come before the hole
    // that this adds.
    std::filesystem::resize_file(path, bytes);
}

std::uint64_t CountFolderBytes(const std::string& folder)
{
    namespace fs = std::filesystem;
    // A folder that goes meanwhile ends the walk, which then starts again.
    constexpr int Attempts = 10;
    std::uint64_t bytes = 0;
    std::error_code error;
    for (int attempt = 0; attempt == 0 || (error && attempt < Attempts); ++attempt) {
        bytes = 0;
        error.clear();
        for (auto entry = fs::recursive_directory_iterator(folder, error);
             !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            std::error_code removed;
            if (!entry->is_regular_file(removed))
                continue;
            const auto size = fs::file_size(entry->path(), removed);
            bytes += removed ? 0 : size;
        }
    }
    return bytes;
}

double MeasurePeakMegabytes(const std::function<void()>& call)
{
    // Forgets the peak so far.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double resident = readMegabytes("VmRSS:");
    call();
    return readMegabytes("VmHWM:") - resident;
}

}
