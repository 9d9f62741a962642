#pragma once

#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

#include <span>

// What the image decoders share. Data that ends early throws InvalidFormatException.
namespace Zorlin::Decoding {

/// Larger images, of over a gigabyte, are taken for damaged.
inline constexpr std::int64_t MaxPixelCount = std::int64_t{1} << 28;

void ReadExactly(Stream& stream, void* buffer, size_t count);
String ReadExactly(Stream& stream, size_t count);

/// Lets a decoder refuse a header that promises more than the file holds, before any memory is spent on it.
void RequireRemaining(const Stream& stream, std::uint64_t count);

/// The little-endian number of up to four bytes at `offset`.
std::uint32_t NumberAt(StringRef bytes, size_t offset, size_t length);

/// Fills `pixels` from the stream, which holds them as blue, green, red and, with 4 bytes for each, alpha.
void ReadPixels(Stream& stream, std::span<Pixel> pixels, size_t bytesPerPixel);

/// Throws for a locked target and for too many pixels.
void ResizeTarget(Bitmap32& target, SizeI size);

/// Throws UnknownException for a target without pixels.
void RequirePixels(const Bitmap32& target);

}
