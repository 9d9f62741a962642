#pragma once

#include "Ostrel/Sound/AudioFileReader.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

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

/// The bytes that `seconds` take in `format`, for a bound of decoding.
inline std::uint64_t BoundOf(const Ostrel::PcmFormat& format, double seconds)
{
    return format.GetByteCount(std::chrono::duration_cast<Ostrel::MediaTime>(std::chrono::duration<double>(seconds)));
}

}
