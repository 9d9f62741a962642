/*
 * Copies bytes to and from one block of memory at a moving position; the block is borrowed, owned,
 * or replaced as it grows. Reads and writes clip their count to what lies between position and
 * length, then advance by what was copied. A growable stream first moves its length to where the
 * write will end, so the clip lets all of it through. Seeks check nothing, so a position out of
 * range shows only at the next read or write.
 */
#include "ZorlinCore/Files/MemoryStream.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cstring>
#include <limits>

namespace Zorlin {

namespace {
constexpr std::uint64_t SmallestCapacity = 1024;
constexpr std::uint64_t LargestLength = std::numeric_limits<std::int64_t>::max();
}

MemoryStream::MemoryStream()
    : MemoryStream(0)
{
}

MemoryStream::MemoryStream(std::uint64_t length)
    : m_length(length)
    , m_capacity(std::max(length, SmallestCapacity))
    , m_access(Access::Growable)
{
    m_ownedBuffer = std::make_unique<std::uint8_t[]>(m_capacity);
    m_buffer = m_ownedBuffer.get();
}

MemoryStream::MemoryStream(void* block, std::uint64_t length)
    : m_buffer(static_cast<std::uint8_t*>(block))
    , m_length(length)
{
}

MemoryStream::MemoryStream(const void* block, std::uint64_t length)
    : MemoryStream(const_cast<void*>(block), length)
{
    m_access = Access::ReadOnly;
}

MemoryStream::MemoryStream(std::unique_ptr<std::uint8_t[]> block, std::uint64_t length)
    : MemoryStream(block.get(), length)
{
    m_ownedBuffer = std::move(block);
}

std::uint64_t MemoryStream::Read(void* buffer, std::uint64_t count)
{
    count = available(count);
    if (count > 0)
        std::memcpy(buffer, m_buffer + m_position, count);
    m_position += count;
    return count;
}

std::uint64_t MemoryStream::Write(const void* data, std::uint64_t count)
{
    if (m_access == Access::ReadOnly)
        return 0;
    if (m_access == Access::Growable)
        makeRoomFor(count);

    // In a fixed block of 10 bytes at position 8, a write of 5 copies 2 and returns 2.
    count = available(count);
    if (count > 0)
        std::memcpy(m_buffer + m_position, data, count);
    m_position += count;
    return count;
}

void MemoryStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    switch (origin) {
    case SeekOrigin::Current:
        m_position += offset;
        break;
    case SeekOrigin::Begin:
        m_position = offset;
        break;
    case SeekOrigin::End:
        m_position = m_length + offset;
        break;
    }
}

std::uint64_t MemoryStream::available(std::uint64_t count) const
{
    return m_position < m_length ? std::min(count, m_length - m_position) : 0;
}

void MemoryStream::makeRoomFor(std::uint64_t count)
{
    // A seek before the start leaves a position that has wrapped around.
    if (m_position > LargestLength || count > LargestLength - m_position)
        throw OutOfRangeException("position is out of range");

    const auto end = m_position + count;
    if (end > m_capacity) {
        const auto capacity = std::max(end, 2 * m_capacity);
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        std::memcpy(buffer.get(), m_buffer, m_length);
        m_ownedBuffer = std::move(buffer);
        m_buffer = m_ownedBuffer.get();
        m_capacity = capacity;
    }
    // After a seek past the end, the gap may hold uninitialized bytes of a new block or data that
    // an earlier write cut off: with length 10 and position 15, bytes 10 to 14 are cleared.
    if (m_position > m_length)
        std::memset(m_buffer + m_length, 0, m_position - m_length);
    // An empty write sets it too: at position 4 of 10 bytes, the length becomes 4.
    m_length = end;
}

}
