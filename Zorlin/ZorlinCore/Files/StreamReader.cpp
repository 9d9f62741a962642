/*
 * Reads single bytes and lines from a seekable stream, reading ahead and then seeking back to just
 * after what was consumed.
 */
#include "ZorlinCore/Files/StreamReader.h"

#include "ZorlinCore/Text/Unicode.h"

namespace Zorlin {

StreamReader::StreamReader(Stream& stream)
    : m_stream(stream)
{
    const auto start = m_stream.GetPosition();
    if (m_stream.ReadString(Utf8ByteOrderMark.size()) != Utf8ByteOrderMark)
        m_stream.Seek(static_cast<std::int64_t>(start), SeekOrigin::Begin);
}

int StreamReader::Peek()
{
    std::uint8_t byte = 0;
    if (m_stream.GetPosition() >= m_stream.GetLength() || m_stream.Read(&byte, 1) == 0)
        return -1;
    m_stream.Seek(-1, SeekOrigin::Current);
    return byte;
}

int StreamReader::Read()
{
    std::uint8_t byte = 0;
    m_stream.Read(&byte, 1);
    return byte;
}

StringRef StreamReader::ReadLine()
{
    const auto start = m_stream.GetPosition();
    m_line.clear();

    // No valid multi-byte character holds a line-feed byte, so a plain search cannot cut one.
    while (true) {
        const auto filled = m_line.size();
        m_line.resize(filled + m_chunkSize);
        // Read may give fewer bytes than asked for, so the line is cut back to those that came.
        m_line.resize(filled + m_stream.Read(m_line.data() + filled, m_chunkSize));
        if (m_line.size() == filled)
            break;
        if (const auto lineFeed = m_line.find('\n', filled); lineFeed != String::npos) {
            // Gives back what was read past the line: for "ab", CR, LF, "cd" from position 0, the
            // line feed is at 3, the stream returns to 4 and the line becomes "ab".
            m_stream.Seek(static_cast<std::int64_t>(start + lineFeed + 1), SeekOrigin::Begin);
            m_line.resize(lineFeed);
            break;
        }
        m_chunkSize = std::min(2 * m_chunkSize, LargestChunkSize);
    }

    if (m_line.ends_with('\r'))
        m_line.pop_back();
    return m_line;
}

}
