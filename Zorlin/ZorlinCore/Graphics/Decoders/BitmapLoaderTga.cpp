/*
 * Decodes true-colour TGA images. Load parses the fixed header, refuses types and depths that it
 * cannot handle, and lets readImage fill the target, either straight from the stream or packet by
 * packet. Pixels land in file order first; columns are mirrored inside readImage, and rows are
 * flipped by Load once the write lock is gone.
 */
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderTga.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Decoders/Decoding.h"

#include <algorithm>

namespace Zorlin {

namespace {

constexpr std::uint32_t PlainTrueColor = 2;
constexpr std::uint32_t RunLengthTrueColor = 10;

// Bits of the image descriptor.
constexpr std::uint32_t RightToLeft = 0x10;
constexpr std::uint32_t TopToBottom = 0x20;

// A packet starts with this flag and its pixel count less one.
constexpr std::uint8_t RepeatedPixel = 0x80;
constexpr size_t MaxPacketLength = 128;

struct Header {
    explicit Header(StringRef bytes)
        : idLength(Decoding::NumberAt(bytes, 0, 1))
        , colorMapType(Decoding::NumberAt(bytes, 1, 1))
        , imageType(Decoding::NumberAt(bytes, 2, 1))
        , size{Decoding::NumberAt(bytes, 12, 2), Decoding::NumberAt(bytes, 14, 2)}
        , bitsPerPixel(Decoding::NumberAt(bytes, 16, 1))
        , descriptor(Decoding::NumberAt(bytes, 17, 1))
    {
    }

    std::uint32_t idLength;
    std::uint32_t colorMapType;
    std::uint32_t imageType;
    BasicSize<std::uint32_t> size;
    std::uint32_t bitsPerPixel;
    std::uint32_t descriptor;
};

void readPackets(Stream& stream, std::span<Pixel> pixels, size_t bytesPerPixel)
{
    while (!pixels.empty()) {
        std::uint8_t head = 0;
        Decoding::ReadExactly(stream, &head, 1);
        // The low seven bits hold the length less one: 0x83 gives 0x83 % 128 + 1 = 4 repeated
        // pixels, 0x02 gives 3 literal ones. Packets may run across row ends, but one that reaches
        // past the image is cut to the pixels that are left.
        const auto packet = pixels.first(std::min(head % MaxPacketLength + 1, pixels.size()));
        if (head & RepeatedPixel) {
            Decoding::ReadPixels(stream, packet.first(1), bytesPerPixel);
            std::ranges::fill(packet.subspan(1), packet.front());
        } else {
            Decoding::ReadPixels(stream, packet, bytesPerPixel);
        }
        pixels = pixels.subspan(packet.size());
    }
}

/// Leaves the rows in the order of the file.
void readImage(Stream& stream, const Header& header, Bitmap32& target)
{
    const size_t bytesPerPixel = header.bitsPerPixel / 8;
    const size_t plainSize = bytesPerPixel * header.size.width * header.size.height;
    const bool isPlain = header.imageType == PlainTrueColor;
    // The best packet puts 128 pixels into a head byte and one pixel, so run-length data takes
    // more than 1/128 of the plain size. For 256 x 128 at 24 bits the limit is 98304 / 128 = 768
    // bytes.
    Decoding::RequireRemaining(stream, isPlain ? plainSize : plainSize / MaxPacketLength);
    Decoding::ResizeTarget(target, header.size.As<int>());
    Decoding::RequirePixels(target);

    const BitmapWriteLock lock(target);
    if (isPlain)
        Decoding::ReadPixels(stream, lock.Pixels(), bytesPerPixel);
    else
        readPackets(stream, lock.Pixels(), bytesPerPixel);

    if (header.descriptor & RightToLeft) {
        for (int y = 0; y < lock.GetSize().height; ++y)
            std::ranges::reverse(lock.Row(y));
    }
}

}

// Looser than Load: an image type of 1 or a depth of 16 passes here, and Load then throws
// UnsupportedException.
bool BitmapLoaderTga::IsPlausibleHeader(StringRef bytes)
{
    if (bytes.size() < HeaderSize)
        return false;
    const Header header(bytes);
    return header.idLength == 0 && header.colorMapType == 0 && header.imageType != 0 && !header.size.IsEmpty()
        && header.bitsPerPixel != 0;
}

void BitmapLoaderTga::Load(Stream& stream, Bitmap32& target)
{
    const Header header(Decoding::ReadExactly(stream, HeaderSize));
    const bool isTrueColor = header.imageType == PlainTrueColor || header.imageType == RunLengthTrueColor;
    if (!isTrueColor || (header.bitsPerPixel != 24 && header.bitsPerPixel != 32))
        throw UnsupportedException("unsupported TGA format");

    readImage(stream, header, target);
    // Without this bit the file starts with the bottom row.
    if (!(header.descriptor & TopToBottom))
        target.FlipVertical();
}

}
