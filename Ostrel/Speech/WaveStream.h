#pragma once

#include <cstddef>
#include <cstdint>

namespace Zorlin {
class Stream;
}

namespace Ostrel::Kantelo {

/// The "fmt " chunk of a WAV file. The defaults are 16-bit mono PCM at 48 kHz.
struct WaveFormat {
    std::uint16_t FormatTag = 1;
    std::uint16_t Channels = 1;
    std::uint32_t SampleRate = 48'000;
    std::uint32_t ByteRate = 96'000;
    std::uint16_t BlockAlign = 2;
    std::uint16_t BitsPerSample = 16;
};

/// The most bytes of samples that a WAV file holds: its sizes are 32-bit, and count 36 bytes of its header too.
inline constexpr std::size_t LongestWaveData = UINT32_MAX - 36;

/// Writes the header of a WAV file of `byteCount` bytes of samples at the stream's position, for samples that follow
/// it. Throws as WriteWaveStream does.
void WriteWaveHeader(Zorlin::Stream& stream, const WaveFormat& format, std::size_t byteCount);

/// Writes a WAV file at the stream's position. Throws InvalidArgumentException for more than the format can hold, and
/// IOException when the stream takes less than it is given.
void WriteWaveStream(Zorlin::Stream& stream, const WaveFormat& format, const void* samples, std::size_t byteCount);

}
