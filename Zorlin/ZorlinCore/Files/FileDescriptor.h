#pragma once

#include <utility>

namespace Zorlin {

/// Owns an operating-system file descriptor and closes it. A negative number means none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_descriptor(other.Release())
    {
    }
    ~FileDescriptor() { Reset(); }

    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    int Get() const { return m_descriptor; }
    bool IsOpen() const { return m_descriptor >= 0; }
    explicit operator bool() const { return IsOpen(); }

    /// Closes the descriptor and takes over another.
    void Reset(int descriptor = None) noexcept;

    /// Gives the descriptor up without closing it.
    [[nodiscard]] int Release() noexcept { return std::exchange(m_descriptor, None); }

private:
    static constexpr int None = -1;

    int m_descriptor = None;
};

}
