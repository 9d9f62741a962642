/*
 * Builds the byte, copy and string helpers on the virtual Read and Write, moving data in chunks of
 * 4096 bytes.
 */
#include "ZorlinCore/Files/Stream.h"

#include <array>
#include <limits>

namespace Zorlin {

namespace {
using Chunk = std::array<char, 4096>;
}

void Stream::WriteByte(std::uint8_t byte)
{
    Write(&byte, 1);
}

void Stream::CopyFrom(Stream& source)
{
    Chunk chunk;
    while (source.GetPosition() < source.GetLength()) {
        const auto count = source.Read(chunk.data(), chunk.size());
        // Ends the copy when the source gives less than its length promised; the loop would not
        // end otherwise.
        if (count == 0)
            break;
        Write(chunk.data(), count);
    }
}

String Stream::ReadString(std::uint64_t length)
{
    // The length may come from a damaged file, so memory is only taken for bytes that exist.
    String text;
    // The inner minimum stops the subtraction from wrapping: at length 10 and position 12 it
    // reserves 0 bytes.
    text.reserve(std::min(length, GetLength() - std::min(GetLength(), GetPosition())));

    Chunk chunk;
    while (text.size() < length) {
        const auto count = Read(chunk.data(), std::min<std::uint64_t>(chunk.size(), length - text.size()));
        if (count == 0)
            break;
        text.append(chunk.data(), count);
    }
    return text;
}

String Stream::ReadToEnd()
{
    return ReadString(std::numeric_limits<std::uint64_t>::max());
}

}
