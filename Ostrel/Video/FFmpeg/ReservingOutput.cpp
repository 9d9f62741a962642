/*
 * Gives FFmpeg an output file backed by a second file that only holds disk space. When the disk
 * fills up, write deletes that reserve and tries again, so the file can still be finished in the
 * space gained. FFmpeg calls write and seek with the object itself as the opaque pointer, so the
 * object must not move while the context lives.
 */
#include "Ostrel/Video/FFmpeg/ReservingOutput.h"

#include "Ostrel/Utility/HrException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel::FFmpeg {

namespace {

constexpr int BufferSize = 1 << 16;
constexpr const char* Step = "CreateVideoFile";

int OpenForWriting(const Zorlin::Path& file)
{
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw HrException(errno, Step);
    return descriptor;
}

}

ReservingOutput::ReservingOutput(const Zorlin::Path& file)
    : m_file(OpenForWriting(file))
    , m_reserveFile(file.ToString() + ".reserve")
    , m_reserve(OpenForWriting(m_reserveFile))
{
    // This allocates real blocks, where merely setting the size could leave a hole that holds no
    // space. It returns its error and does not set errno.
    if (const int error = posix_fallocate(m_reserve.Get(), 0, ReservedBytes); error != 0) {
        releaseReserve();
        throw HrException(error, Step);
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    m_context = buffer ? LIBAV(avio_alloc_context)(buffer, BufferSize, 1, this, nullptr, write, seek) : nullptr;
    if (!m_context) {
        av_free(buffer);
        // The destructor does not run when a constructor throws, so the reserve file has to be
        // deleted here.
        releaseReserve();
        throw std::bad_alloc();
    }
}

ReservingOutput::~ReservingOutput()
{
    // FFmpeg may have replaced the buffer since it was allocated, so the context's current one is
    // freed; avio_context_free leaves it alone.
    if (m_context)
        av_freep(&m_context->buffer);
    LIBAV(avio_context_free)(&m_context);
    releaseReserve();
}

void ReservingOutput::Close()
{
    // The flush returns nothing; a failed write shows up only in the context's error field.
    LIBAV(avio_flush)(m_context);
    if (m_context->error < 0)
        throw HrException(m_context->error, "Finalize");
    // Closing can report a write error that was delayed until now, so its result counts too.
    if (close(m_file.Release()) != 0)
        throw HrException(errno, "Finalize");
    releaseReserve();
}

int ReservingOutput::write(void* self, uint8_t* bytes, int count)
{
    auto& output = *static_cast<ReservingOutput*>(self);
    for (int left = count; left > 0;) {
        const ssize_t written = ::write(output.m_file.Get(), bytes, static_cast<size_t>(left));
        if (written >= 0) {
            bytes += written;
            // A write may be partial: if 40000 of 65536 bytes fit, the next try starts after them
            // with 25536 left.
            left -= static_cast<int>(written);
        } else if (errno == ENOSPC && output.releaseReserve()) {
            // The write goes on as if nothing had happened, so callers learn of the full disk only
            // from this flag. A second ENOSPC finds no reserve and is returned as an error.
            output.m_isDiskFull = true;
        } else if (errno != EINTR) {
            return AVERROR(errno);
        }
    }
    return count;
}

int64_t ReservingOutput::seek(void* self, int64_t offset, int whence)
{
    const int descriptor = static_cast<ReservingOutput*>(self)->m_file.Get();
    // FFmpeg asks for the file's size this way, and the position must not change.
    if (whence == AVSEEK_SIZE) {
        struct stat status { };
        return fstat(descriptor, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek does not know.
    const off_t position = lseek(descriptor, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

// False when it had been released before.
bool ReservingOutput::releaseReserve()
{
    if (!m_reserve)
        return false;
    // The space comes back only once the descriptor is closed and the name is gone.
    m_reserve.Reset();
    unlink(m_reserveFile.c_str());
    return true;
}

}
