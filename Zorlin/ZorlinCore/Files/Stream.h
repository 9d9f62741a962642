#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Zorlin {

enum class SeekOrigin { Current, Begin, End };

/// A seekable sequence of bytes.
class Stream {
public:
    virtual ~Stream() = default;

    /// Answers the number of bytes read: 0 at the end.
    virtual std::uint64_t Read(void* buffer, std::uint64_t count) = 0;

    /// Answers the number of bytes written.
    virtual std::uint64_t Write(const void* data, std::uint64_t count) = 0;
    virtual void WriteByte(std::uint8_t byte);

    /// Writes the rest of `source`, from its current position on.
    virtual void CopyFrom(Stream& source);

    virtual void Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual std::uint64_t GetLength() const = 0;
    virtual std::uint64_t GetPosition() const = 0;

    /// The next `length` bytes, or fewer when the stream ends first.
    String ReadString(std::uint64_t length);
    String ReadToEnd();
    void WriteString(StringRef text) { Write(text.data(), text.size()); }

protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;
};

}
