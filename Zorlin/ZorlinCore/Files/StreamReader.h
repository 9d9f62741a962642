#pragma once

#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Files/TextReader.h"

namespace Zorlin {

/// Reads text from a stream, which must outlive it and always stands right after what was read.
class StreamReader final : public TextReader {
public:
    /// Skips a byte-order mark at the stream's position.
    explicit StreamReader(Stream& stream);

    int Peek() override;
    int Read() override;
    StringRef ReadLine() override;

private:
    static constexpr std::uint64_t FirstChunkSize = 16;
    static constexpr std::uint64_t LargestChunkSize = 1024;

    Stream& m_stream;
    String m_line;
    std::uint64_t m_chunkSize = FirstChunkSize;
};

}
