/*
 * Writes sound as a WAV file, a header and then the sample bytes just as they are given. The
 * header contains the sound's length, so whoever writes it separately must know the byte count
 * beforehand.
 */
#include "Ostrel/Speech/WaveStream.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Stream.h"

#include <limits>

namespace Ostrel::Kantelo {

namespace {

struct ChunkHeader {
    char name[4];
    std::uint32_t size;
};

struct WaveHeader {
    ChunkHeader riff;
    char type[4] = {'W', 'A', 'V', 'E'};
    ChunkHeader formatChunk = {{'f', 'm', 't', ' '}, sizeof(WaveFormat)};
    WaveFormat format;
    ChunkHeader data;
};
// 8 + 4 + 8 + 16 + 8 bytes without padding, as the struct is written in one piece.
static_assert(sizeof(WaveHeader) == 44);

}

void WriteWaveHeader(Zorlin::Stream& stream, const WaveFormat& format, std::size_t byteCount)
{
    // The RIFF size counts all that follows its own chunk header, 44 - 8 = 36 bytes and the
    // samples: 100 bytes of sound give 136. The limit below keeps this sum within 32 bits.
    constexpr std::uint32_t Overhead = sizeof(WaveHeader) - sizeof(ChunkHeader);
    static_assert(LongestWaveData == std::numeric_limits<std::uint32_t>::max() - Overhead);
    if (byteCount > LongestWaveData)
        ZORLIN_THROW(Zorlin::InvalidArgumentException("sound is too long for a WAV file"));

    const auto size = static_cast<std::uint32_t>(byteCount);
    const WaveHeader header{
        .riff = {{'R', 'I', 'F', 'F'}, Overhead + size}, .format = format, .data = {{'d', 'a', 't', 'a'}, size}};
    if (stream.Write(&header, sizeof header) != sizeof header)
        ZORLIN_THROW(Zorlin::IOException("failed to write the WAV data"));
}

void WriteWaveStream(Zorlin::Stream& stream, const WaveFormat& format, const void* samples, std::size_t byteCount)
{
    // Throws for a sound that is too long before anything is written.
    WriteWaveHeader(stream, format, byteCount);
    if (stream.Write(samples, byteCount) != byteCount)
        ZORLIN_THROW(Zorlin::IOException("failed to write the WAV data"));
}

}
