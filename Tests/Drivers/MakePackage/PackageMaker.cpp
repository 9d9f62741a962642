/*
 * Writes a package as a plain header and an enciphered body, which is the SHA-256 digest of the
 * payload followed by the payload. The header carries fresh random values for the cipher, so
 * sealing the same payload again gives other bytes.
 */
#include "Tests/Drivers/MakePackage/PackageMaker.h"

#include "Ostrel/Utility/Sha256.h"

#include <bit>
#include <random>

namespace Testing {

using namespace Quillon;
using namespace Zorlin;

namespace {

// Copies the object's memory as it is, so it suits only plain types without pointers.
template <typename T>
String toBytes(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

}

String SealPackage(StringRef payload, StringRef keyText)
{
    std::random_device random;
    const ContentPackage::Header header{
        .FirstBlock = random(), .Nonce = std::bit_cast<decltype(header.Nonce)>(std::array{random(), random()})};
    String body = toBytes(Ostrel::ComputeSha256(payload)) + payload;
    ContentPackage::ApplyCipher(header, ContentPackage::ParseKey(keyText), body);
    return toBytes(header) + body;
}

String MakePackage(const PackageEntries& entries, StringRef keyText)
{
    return SealPackage(MakeZip(entries), keyText);
}

}
