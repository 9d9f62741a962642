#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <atomic>

namespace Ostrel::FFmpeg {

/// The output of a file that holds some room on its disk back for its end. When the disk is full, that room is given
/// up, so that the file can still be closed with its index, and the file says that it must end.
class ReservingOutput {
public:
    /// About the index of two hours of video and sound, and the move of it to the front.
    static constexpr std::size_t ReservedBytes = 4 << 20;

    /// Creates or empties the file. Throws HrException, also when the disk has no room for the reserve.
    explicit ReservingOutput(const Zorlin::Path& file);
    ~ReservingOutput();

    AVIOContext* GetContext() const { return m_context; }
    /// Whether the reserve has been given up. Any thread may ask.
    bool IsDiskFull() const { return m_isDiskFull; }
    /// Writes out what is buffered and closes the file. Throws HrException.
    void Close();

private:
    static int write(void* self, uint8_t* bytes, int count);
    static int64_t seek(void* self, int64_t offset, int whence);
    bool releaseReserve();

    Zorlin::FileDescriptor m_file;
    const Zorlin::Path m_reserveFile;
    Zorlin::FileDescriptor m_reserve;
    std::atomic<bool> m_isDiskFull = false;
    AVIOContext* m_context = nullptr;
};

}
