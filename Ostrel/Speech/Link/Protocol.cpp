/*
 * Turns samples into Base64 text for JSON payloads and back, and gives the path of the control
 * socket. The floats are copied byte by byte in both directions, so the code depends on the byte
 * order asserted below.
 */
#include "Ostrel/Speech/Link/Protocol.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <openssl/evp.h>

#include <bit>

namespace Ostrel::Kantelo {

static_assert(std::endian::native == std::endian::little, "Headers and samples are sent as they lie in memory");

Zorlin::Path GetControlSocketPath()
{
    return Zorlin::FileSystem::GetRuntimeDirectory() / "kantelo-control";
}

Zorlin::String EncodeBase64(std::span<const std::byte> bytes)
{
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // EVP_EncodeBlock also writes a terminating zero, which this size does not count.
    Zorlin::String text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<int>(bytes.size()));
    return text;
}

Zorlin::String EncodeSamples(std::span<const float> samples)
{
    return EncodeBase64(std::as_bytes(samples));
}

std::vector<float> DecodeSamples(const Zorlin::String& text)
{
    Zorlin::MemoryStream bytes;
    text.DecodeBase64(bytes);
    // 10 bytes, for example, would be two and a half samples.
    if (bytes.GetLength() % sizeof(float) != 0)
        ZORLIN_THROW(Zorlin::InvalidFormatException("sample block is cut"));

    std::vector<float> samples(bytes.GetLength() / sizeof(float));
    std::copy_n(bytes.GetBuffer(), bytes.GetLength(), reinterpret_cast<std::uint8_t*>(samples.data()));
    return samples;
}

}
