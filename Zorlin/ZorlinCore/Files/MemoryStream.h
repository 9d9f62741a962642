#pragma once

#include "ZorlinCore/Files/Stream.h"

#include <memory>

namespace Zorlin {

/// A stream in memory. A growable one ends where its last write ended, so a write in mid-stream shortens it.
/// One over a fixed block never changes its length.
class MemoryStream final : public Stream {
public:
    /// Growable, and `length` zero bytes long.
    MemoryStream();
    explicit MemoryStream(std::uint64_t length);

    /// Over a block that must outlive the stream. Writes to a constant block move no bytes.
    MemoryStream(void* block, std::uint64_t length);
    MemoryStream(const void* block, std::uint64_t length);

    /// Over a fixed block that the stream owns.
    MemoryStream(std::unique_ptr<std::uint8_t[]> block, std::uint64_t length);

    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::uint64_t Read(void* buffer, std::uint64_t count) override;
    std::uint64_t Write(const void* data, std::uint64_t count) override;
    void Seek(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t GetLength() const override { return m_length; }
    std::uint64_t GetPosition() const override { return m_position; }

    /// The data, without a copy; valid until the next write.
    std::uint8_t* GetBuffer() { return m_buffer; }
    const std::uint8_t* GetBuffer() const { return m_buffer; }
    StringRef GetView() const { return {reinterpret_cast<const char*>(m_buffer), m_length}; }

private:
    enum class Access { Growable, Fixed, ReadOnly };

    std::uint64_t available(std::uint64_t count) const;
    void makeRoomFor(std::uint64_t count);

    std::unique_ptr<std::uint8_t[]> m_ownedBuffer;
    std::uint8_t* m_buffer = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
    std::uint64_t m_capacity = 0;
    Access m_access = Access::Fixed;
};

}
