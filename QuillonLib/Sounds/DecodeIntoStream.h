#pragma once

#include "Ostrel/Sound/AudioFileReader.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace Quillon {

/// Feeds a play or loop stream with each buffer as soon as it is decoded, so that a long file starts at once.
/// It goes on until the file ends, `isStopped` answers true, or `longestBytes` have been written; the last buffer is
/// cut there. Answers whether the file ended within the bound.
template <typename Stream, typename Predicate>
bool DecodeIntoStream(Ostrel::AudioFileReader& reader, Stream& stream, Predicate isStopped, std::uint64_t longestBytes)
{
    Zorlin::MemoryStream scratch;
    std::uint64_t written = 0;
    for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream && !isStopped();) {
        scratch.Seek(0, Zorlin::SeekOrigin::Begin);
        const size_t byteCount = reader.ReadSample(scratch, result);
        scratch.Seek(0, Zorlin::SeekOrigin::Begin);
        const std::uint64_t room = longestBytes - written;
        stream.WriteStream(scratch, static_cast<size_t>(std::min<std::uint64_t>(byteCount, room)));
        written += std::min<std::uint64_t>(byteCount, room);
        // A file of a few kilobytes can decode to hours, whatever its headers said.
        if (byteCount > room)
            return false;
    }
    return true;
}

/// A decoding that goes on where it last stopped, for a stream that is fed a window ahead of what it plays, so that a
/// sound of any length takes the memory of the window.
class ResumedDecoding {
public:
    enum class Pause { Full, Ended, AtBound };

    /// No more than `longestBytes` are written in all.
    ResumedDecoding(std::shared_ptr<Ostrel::AudioFileReader> reader, std::uint64_t longestBytes)
        : m_reader(std::move(reader))
        , m_longestBytes(longestBytes)
    {
    }

    /// Feeds `stream` until `isFull` answers true, which it is asked before each buffer, or the file ends, or the
    /// bound is reached, where the last buffer is cut.
    template <typename Stream, typename Predicate>
    Pause Feed(Stream& stream, Predicate isFull)
    {
        while (!m_hasEnded) {
            if (isFull())
                return Pause::Full;
            if (m_written == m_longestBytes)
                return Pause::AtBound;
            Ostrel::AudioFileReader::ReadResult result;
            m_scratch.Seek(0, Zorlin::SeekOrigin::Begin);
            const size_t byteCount = m_reader->ReadSample(m_scratch, result);
            m_scratch.Seek(0, Zorlin::SeekOrigin::Begin);
            const std::uint64_t part = std::min<std::uint64_t>(byteCount, m_longestBytes - m_written);
            stream.WriteStream(m_scratch, static_cast<size_t>(part));
            m_written += part;
            m_hasEnded = result.IsEndOfStream;
            // A file of a few kilobytes can decode to hours, whatever its headers said.
            if (part < byteCount)
                return Pause::AtBound;
        }
        return Pause::Ended;
    }

    std::uint64_t GetWrittenBytes() const { return m_written; }

private:
    const std::shared_ptr<Ostrel::AudioFileReader> m_reader;
    const std::uint64_t m_longestBytes;
    Zorlin::MemoryStream m_scratch;
    std::uint64_t m_written = 0;
    bool m_hasEnded = false;
};

/// The bytes that `seconds` take in `format`, for a bound of decoding.
inline std::uint64_t BoundOf(const Ostrel::PcmFormat& format, double seconds)
{
    return format.GetByteCount(std::chrono::duration_cast<Ostrel::MediaTime>(std::chrono::duration<double>(seconds)));
}

}
