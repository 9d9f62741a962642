/*
 * Opens the path once and judges the file by that descriptor, so the kind and the size are those
 * of one and the same file, even when the path is replaced meanwhile. A shortage of descriptors or
 * memory throws, and any other failure becomes the returned reason.
 */
#include "Kantelo/System/VoiceFileCheck.h"

#include "Kantelo/System/Processes.h"

#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileDescriptor.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace Kantelo {

std::optional<std::string> FindUnreadableVoiceReason(const Zorlin::Path& path, std::uint64_t maxBytes)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const Zorlin::FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Those of the process or of the system, whatever the file.
    if (!file && (errno == EMFILE || errno == ENFILE))
        throw TooFewFilesError(std::strerror(errno));
    if (!file && errno == ENOMEM)
        Zorlin::ThrowIOException(errno);
    if (!file)
        return std::strerror(errno);
    struct stat status { };
    if (fstat(file.Get(), &status) != 0)
        return std::strerror(errno);
    // Comes before the size, because st_size tells the length of the content only for a regular
    // file.
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    // A file of exactly maxBytes still passes.
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes)
        return fmt::format("it has {} bytes, more than a voice has", status.st_size);
    return std::nullopt;
}

}
