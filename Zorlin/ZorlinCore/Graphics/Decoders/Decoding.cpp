/*
 * Shared helpers that read exact amounts from a stream, turn bytes into numbers and pixels, and
 * check the target before and after it is resized.
 */
#include "ZorlinCore/Graphics/Decoders/Decoding.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin::Decoding {

namespace {

constexpr StringRef TruncatedMessage = "image data is truncated";

}

void ReadExactly(Stream& stream, void* buffer, size_t count)
{
    // Read may deliver less than was asked for, so the loop goes on until all has come; zero
    // received bytes mean the end.
    for (size_t done = 0; done < count;) {
        const auto received = stream.Read(static_cast<char*>(buffer) + done, count - done);
        if (received == 0)
            throw InvalidFormatException(TruncatedMessage);
        done += received;
    }
}

String ReadExactly(Stream& stream, size_t count)
{
    String bytes(count, '\0');
    ReadExactly(stream, bytes.data(), count);
    return bytes;
}

void RequireRemaining(const Stream& stream, std::uint64_t count)
{
    if (stream.GetPosition() + count > stream.GetLength())
        throw InvalidFormatException(TruncatedMessage);
}

std::uint32_t NumberAt(StringRef bytes, size_t offset, size_t length)
{
    // Runs from the last byte to the first: 0x40 0x01 gives 1, then 1 << 8 | 0x40 = 320.
    std::uint32_t number = 0;
    for (size_t index = length; index-- > 0;)
        number = number << 8 | static_cast<std::uint8_t>(bytes.at(offset + index));
    return number;
}

void ReadPixels(Stream& stream, std::span<Pixel> pixels, size_t bytesPerPixel)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    ReadExactly(stream, bytes, pixels.size() * bytesPerPixel);
    if (bytesPerPixel == sizeof(Pixel))
        return;

    // Spread in place, from the end, so that nothing is overwritten before it is read.
    for (size_t index = pixels.size(); index-- > 0;) {
        const std::uint8_t* packed = bytes + index * bytesPerPixel;
        // Copied out first, because source and destination can overlap: pixel 1 is read from bytes
        // 3 to 5 and written to 4 to 7.
        const Pixel pixel{packed[0], packed[1], packed[2], 255};
        pixels[index] = pixel;
    }
}

void ResizeTarget(Bitmap32& target, SizeI size)
{
    if (target.IsLocked())
        throw InvalidOperationException("already locked");
    // The product is taken in 64 bits, as it can exceed an int. 16384 x 16384 is just allowed.
    if (!size.IsEmpty() && std::int64_t{size.width} * size.height > MaxPixelCount)
        throw InvalidFormatException("image is too large");
    target.Resize(size);
}

void RequirePixels(const Bitmap32& target)
{
    if (target.GetSize().IsEmpty())
        throw UnknownException("failed to lock bitmap");
}

}
