/*
 * Decodes a PNG from a stream into a 32-bit bitmap through libpng. Load checks the signature
 * itself, gives the library callbacks for errors and reading, and then handles header, size check,
 * pixel layout and rows in turn. The order matters: the size check needs the row size of the file,
 * which the layout request changes, and the target must have its final size before readRows locks
 * it.
 */
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderPng.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Decoders/Decoding.h"
#include "ZorlinCore/ScopeGuard.h"

#include <png.h>

namespace Zorlin {

namespace {

// The library expects its error handler not to return, and frees everything through png_destroy_read_struct
// afterwards. An exception serves that as well as longjmp does, and it runs our destructors too.
[[noreturn]] void throwError(png_structp, png_const_charp message)
{
    throw InvalidFormatException(String::Format("PNG: {}", message));
}

void ignoreWarning(png_structp, png_const_charp) { }

void readFromStream(png_structp png, png_bytep buffer, size_t count)
{
    Decoding::ReadExactly(*static_cast<Stream*>(png_get_io_ptr(png)), buffer, count);
}

void readSignature(Stream& stream)
{
    const String signature = stream.ReadString(BitmapLoaderPng::Signature.size());
    if (signature.size() != BitmapLoaderPng::Signature.size())
        throw InvalidFormatException("signature size is not 8");
    if (signature != BitmapLoaderPng::Signature)
        throw InvalidFormatException("signature is broken");
}

void requireImageData(png_structp png, png_infop info, const Stream& stream)
{
    // Deflate shrinks data by about 1032 to 1 at best, which sets a lower limit for the compressed
    // data. A 1000 x 1000 image of 3 bytes per pixel has 3000000 plain bytes, so at least 2906
    // must be left in the stream.
    constexpr std::uint64_t BestDeflateRatio = 1032;
    const std::uint64_t plainSize = std::uint64_t{png_get_rowbytes(png, info)} * png_get_image_height(png, info);
    Decoding::RequireRemaining(stream, plainSize / BestDeflateRatio);
}

/// Makes the library deliver every variant in our pixel layout.
void requestPixelLayout(png_structp png, png_infop info)
{
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Only images that still lack alpha after the expansion get this opaque filler.
    png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void readRows(png_structp png, Bitmap32& target)
{
    const BitmapWriteLock lock(target);
    std::vector<png_bytep> rows;
    for (int y = 0; y < lock.GetSize().height; ++y)
        rows.push_back(reinterpret_cast<png_bytep>(lock.Row(y).data()));
    png_read_image(png, rows.data());
}

}

void BitmapLoaderPng::Load(Stream& stream, Bitmap32& target)
{
    readSignature(stream);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        throw InvalidFormatException("failed: png_create_read_struct");
    png_infop info = png_create_info_struct(png);
    // Set up before info is checked, so that png is freed too when creating info fails.
    const ScopeGuard destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
    if (!info)
        throw InvalidFormatException("failed: png_create_info_struct");

    png_set_error_fn(png, nullptr, throwError, ignoreWarning);
    png_set_read_fn(png, &stream, readFromStream);
    // readSignature has already consumed these bytes, so the library must not expect them again.
    png_set_sig_bytes(png, static_cast<int>(Signature.size()));
    png_read_info(png, info);
    requireImageData(png, info, stream);
    requestPixelLayout(png, info);

    const BasicSize<png_uint_32> size{png_get_image_width(png, info), png_get_image_height(png, info)};
    Decoding::ResizeTarget(target, size.As<int>());
    Decoding::RequirePixels(target);
    readRows(png, target);
    png_read_end(png, nullptr);
}

}
