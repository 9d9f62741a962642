#include "QuillonLib/App/Content/ContentPackage.h"

#include "Ostrel/Utility/ChaCha8.h"
#include "Ostrel/Utility/Sha256.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/Stream.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <span>
#include <vector>

namespace Quillon::ContentPackage {

using namespace Zorlin;

namespace {

static_assert(std::endian::native == std::endian::little && sizeof(Header) == 16, "Header is the file's own layout.");

struct CipherState {
    std::uint64_t Block;
    std::array<char, 16> Constant;
    ContentPackage::Key Key;
    std::array<std::uint8_t, 8> Nonce;
};

constexpr std::array<char, 16> CipherConstant
    = {'S', 'p', 'r', 'e', 'v', 'i', 'k', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'};

constexpr std::size_t DigestSize = sizeof(Ostrel::Sha256Digest);

}

Key ParseKey(StringRef text)
{
    constexpr std::size_t DigitsPerByte = 2;
    Key key{};
    if (text.size() != key.size() * DigitsPerByte || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos)
        ZORLIN_THROW(InvalidFormatException(KeySetting + " must be 64 hexadecimal digits"));
    for (std::size_t index = 0; index < key.size(); ++index) {
        const char* digits = text.data() + index * DigitsPerByte;
        std::from_chars(digits, digits + DigitsPerByte, key[index], 16);
    }
    return key;
}

namespace {

/// Deciphers bytes that lie `offset` bytes after the header.
void decipherAt(const Header& header, const Key& key, std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    constexpr std::uint64_t BlockSize = sizeof(Ostrel::ChaCha8::State);
    const CipherState state{header.FirstBlock + offset / BlockSize, CipherConstant, key, header.Nonce};
    Ostrel::ChaCha8 cipher(std::bit_cast<Ostrel::ChaCha8::State>(state));
    std::array<std::uint8_t, BlockSize> skipped{};
    cipher.Process(std::span(skipped).first(offset % BlockSize));
    cipher.Process(bytes);
}

/// The archive that follows the digest, read from the package on demand.
class Payload final : public Stream {
public:
    /// The package's header starts at `start`.
    Payload(Stream& package, std::uint64_t start, const Header& header, const Key& key)
        : m_package(package)
        , m_start(start + ArchiveOffset)
        , m_header(header)
        , m_key(key)
        , m_length(package.GetLength() - m_start)
    {
    }

    std::uint64_t Read(void* buffer, std::uint64_t count) override
    {
        count = std::min(count, m_length - std::min(m_position, m_length));
        m_package.Seek(static_cast<std::int64_t>(m_start + m_position), SeekOrigin::Begin);
        const std::uint64_t read = m_package.Read(buffer, count);
        decipherAt(m_header, m_key, DigestSize + m_position, {static_cast<std::uint8_t*>(buffer), read});
        m_position += read;
        return read;
    }

    std::uint64_t Write(const void*, std::uint64_t) override
    {
        throw InvalidOperationException("a package is only read");
    }

    void Seek(std::int64_t offset, SeekOrigin origin) override
    {
        const std::int64_t base = origin == SeekOrigin::Begin ? 0
            : origin == SeekOrigin::Current                   ? static_cast<std::int64_t>(m_position)
                                                              : static_cast<std::int64_t>(m_length);
        if (base + offset < 0)
            throw InvalidOperationException("seek before the start of a package");
        m_position = static_cast<std::uint64_t>(base + offset);
    }

    std::uint64_t GetLength() const override { return m_length; }
    std::uint64_t GetPosition() const override { return m_position; }

    static constexpr std::uint64_t ArchiveOffset = sizeof(Header) + DigestSize;

private:
    Stream& m_package;
    std::uint64_t m_start;
    Header m_header;
    Key m_key;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
};

/// Reads the package through once, deciphering it part by part.
bool hasTrueDigest(Stream& package, const Header& header, const Key& key)
{
    constexpr std::size_t ChunkSize = 1 << 20;
    std::vector<std::uint8_t> chunk(ChunkSize);
    Ostrel::Sha256 digest;
    Ostrel::Sha256Digest stored{};
    std::uint64_t offset = 0;
    while (const std::uint64_t read = package.Read(chunk.data(), chunk.size())) {
        decipherAt(header, key, offset, std::span(chunk).first(read));
        const std::uint64_t inDigest = offset < DigestSize ? std::min<std::uint64_t>(DigestSize - offset, read) : 0;
        if (inDigest != 0)
            std::memcpy(stored.data() + offset, chunk.data(), inDigest);
        digest.Add({reinterpret_cast<const char*>(chunk.data()) + inDigest, read - inDigest});
        offset += read;
    }
    return offset > DigestSize && digest.Finish() == stored;
}

}

void ApplyCipher(const Header& header, const Key& key, String& body)
{
    decipherAt(header, key, 0, {reinterpret_cast<std::uint8_t*>(body.data()), body.size()});
}

std::unique_ptr<Stream> Open(Stream& package, const Key& key)
{
    const std::uint64_t start = package.GetPosition();
    Header header;
    if (package.Read(&header, sizeof header) != sizeof header || header.Magic != Header().Magic)
        ThrowInvalidContents();
    if (!hasTrueDigest(package, header, key))
        ThrowInvalidContents();
    return std::make_unique<Payload>(package, start, header, key);
}

void ThrowInvalidContents()
{
    constexpr StringRef QM_Error_InvalidDonwloadContents = "ダウンロードコンテンツのフォーマットが不正です";
    ZORLIN_THROW(InvalidFormatException(QM_Error_InvalidDonwloadContents));
}

}
