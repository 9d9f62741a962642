#include "QuillonLib/App/Content/ContentPackage.h"

#include "Ostrel/Utility/ChaCha8.h"
#include "Ostrel/Utility/Sha256.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/Stream.h"

#include <bit>
#include <charconv>
#include <cstring>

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

void ApplyCipher(const Header& header, const Key& key, String& body)
{
    const CipherState state{header.FirstBlock, CipherConstant, key, header.Nonce};
    Ostrel::ChaCha8 cipher(std::bit_cast<Ostrel::ChaCha8::State>(state));
    cipher.Process({reinterpret_cast<std::uint8_t*>(body.data()), body.size()});
}

String Open(Stream& package, const Key& key)
{
    Header header;
    if (package.Read(&header, sizeof header) != sizeof header || header.Magic != Header().Magic)
        ThrowInvalidContents();

    String body = package.ReadToEnd();
    if (body.size() <= DigestSize)
        ThrowInvalidContents();
    ApplyCipher(header, key, body);

    const auto digest = Ostrel::ComputeSha256(StringRef(body).substr(DigestSize));
    if (std::memcmp(digest.data(), body.data(), DigestSize) != 0)
        ThrowInvalidContents();
    body.erase(0, DigestSize);
    return body;
}

void ThrowInvalidContents()
{
    constexpr StringRef QM_Error_InvalidDonwloadContents = "ダウンロードコンテンツのフォーマットが不正です";
    ZORLIN_THROW(InvalidFormatException(QM_Error_InvalidDonwloadContents));
}

}
