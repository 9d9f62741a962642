#pragma once

#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Text/String.h"

#include <array>
#include <cstdint>
#include <memory>

/// The envelope of a ".qlna" file around its zip archive. Docs/content-service.md has the layout.
namespace Quillon::ContentPackage {

using Key = std::array<std::uint8_t, 32>;

/// The setting that holds the cipher's key, and its default.
inline constexpr Zorlin::StringRef KeySetting = "ContentPackageKey";
inline constexpr Zorlin::StringRef DefaultKeyText = "879bbda806d11ec64339547fb687b1b3d4daba7c56d4cea045a60d22784fc43e";

/// The entry that holds a package's content key, and is not unpacked.
inline constexpr Zorlin::StringRef ContentKeyEntry = "contents_name.txt";

struct Header {
    std::array<char, 4> Magic = {'Q', 'L', 'N', 'A'};
    std::uint32_t FirstBlock = 0;
    std::array<std::uint8_t, 8> Nonce{};
};

/// From 64 hexadecimal digits. Throws Zorlin::InvalidFormatException.
Key ParseKey(Zorlin::StringRef text);

/// Enciphers or deciphers all that follows the header.
void ApplyCipher(const Header& header, const Key& key, Zorlin::String& body);

/// The archive in the package, deciphered as it is read, so that a package of any size takes little memory. The
/// package is read through once first to check its digest. Throws Zorlin::InvalidFormatException for a damaged package
/// or another key. The package stream must outlive the archive's.
std::unique_ptr<Zorlin::Stream> Open(Zorlin::Stream& package, const Key& key);

/// Throws the Zorlin::InvalidFormatException that tells the user of a damaged package.
[[noreturn]] void ThrowInvalidContents();

}
