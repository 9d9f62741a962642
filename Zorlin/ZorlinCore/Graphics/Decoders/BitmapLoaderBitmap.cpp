/*
 * Decodes a BMP in two steps: readHeader checks the headers and returns the size and depth, then
 * Load sizes the target and fills it row by row. Each read takes up where the last one stopped, so
 * their order must follow the file's layout.
 */
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderBitmap.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Decoders/Decoding.h"

namespace Zorlin {

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;
constexpr size_t RowAlignment = 4;

struct Header {
    SizeI size;
    std::uint32_t bitsPerPixel = 0;
};

Header readHeader(Stream& stream)
{
    using Decoding::NumberAt;

    if (stream.ReadString(BitmapLoaderBitmap::Signature.size()) != BitmapLoaderBitmap::Signature)
        throw InvalidFormatException("this stream is not BITMAP");
    Decoding::ReadExactly(stream, FileHeaderSize - BitmapLoaderBitmap::Signature.size());

    // The length field is read alone, so that another kind of header is refused before more is
    // read. Its four bytes stay in `info`, so the offsets below count from the start of the info
    // header.
    String info = Decoding::ReadExactly(stream, sizeof(std::uint32_t));
    if (NumberAt(info, 0, 4) != InfoHeaderSize)
        throw InvalidFormatException("header size is not 40");
    info += Decoding::ReadExactly(stream, InfoHeaderSize - info.size());

    const std::uint32_t width = NumberAt(info, 4, 4);
    const std::uint32_t height = NumberAt(info, 8, 4);
    const std::uint32_t bitsPerPixel = NumberAt(info, 14, 2);
    const std::uint32_t compression = NumberAt(info, 16, 4);
    if (compression != 0)
        throw UnsupportedException("compressed BITMAP is not supported");
    return {{static_cast<int>(width), static_cast<int>(height)}, bitsPerPixel};
}

}

void BitmapLoaderBitmap::Load(Stream& stream, Bitmap32& target)
{
    const auto [size, bitsPerPixel] = readHeader(stream);
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw UnsupportedException("this biBitCount is not supported");

    const size_t bytesPerPixel = bitsPerPixel / 8;
    // A negative width or height would turn into a huge number when multiplied as size_t, so an
    // empty size counts as 0 bytes.
    const size_t rowSize = size.IsEmpty() ? 0 : size.width * bytesPerPixel;
    // Three pixels of 24 bits take 9 bytes, so 3 more follow. The outer remainder turns 4 into 0
    // when a row already ends on the boundary.
    const size_t padding = (RowAlignment - rowSize % RowAlignment) % RowAlignment;
    // Comes before the resize, so that a header promising more than the stream holds costs no
    // memory. The padding is not counted.
    Decoding::RequireRemaining(stream, rowSize * size.height);
    Decoding::ResizeTarget(target, size);
    Decoding::RequirePixels(target);

    const BitmapWriteLock lock(target);
    // The file stores the bottom row first, while row 0 of the lock is the top one.
    for (int y = size.height - 1; y >= 0; --y) {
        Decoding::ReadPixels(stream, lock.Row(y), bytesPerPixel);
        stream.ReadString(padding);
    }
}

}
