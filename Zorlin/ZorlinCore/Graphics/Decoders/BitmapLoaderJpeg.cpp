#include "ZorlinCore/Graphics/Decoders/BitmapLoaderJpeg.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Decoders/Decoding.h"
#include "ZorlinCore/ScopeGuard.h"

#include <algorithm>
#include <climits>
#include <cstdio>

// jpeglib.h needs FILE to be declared, and jerror.h needs jpeglib.h.
#include <jpeglib.h>

#include <jerror.h>

namespace Zorlin {

namespace {

// The library expects this not to return, and frees everything through jpeg_destroy_decompress afterwards.
[[noreturn]] void throwError(j_common_ptr decoder)
{
    char message[JMSG_LENGTH_MAX];
    decoder->err->format_message(decoder, message);
    throw InvalidFormatException(String::Format("JPEG: {}", static_cast<const char*>(message)));
}

/// The library only warns about lost image data, and makes up grey pixels in its place.
void throwForLostData(j_common_ptr decoder, int)
{
    switch (decoder->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
        throwError(decoder);
    default:
        break;
    }
}

/// Refuses a header that promises more than the file holds, before any memory is spent on it. A block takes at least
/// one bit. Arithmetic coding makes any size out of a few bytes, so there only large images are held to that.
void requireImageData(jpeg_decompress_struct& decoder)
{
    constexpr size_t LargeBlockCount = (4096 / DCTSIZE) * (4096 / DCTSIZE);
    const size_t blockCount = size_t{decoder.comp_info->width_in_blocks} * decoder.comp_info->height_in_blocks;
    const bool isExempt = decoder.arith_code && blockCount <= LargeBlockCount;
    if (!isExempt && blockCount / CHAR_BIT > decoder.src->bytes_in_buffer)
        ERREXIT(&decoder, JERR_INPUT_EOF);
}

using PixelReader = Pixel (*)(const JSAMPLE* samples);

Pixel fromGrey(const JSAMPLE* samples)
{
    return {samples[0], samples[0], samples[0], 255};
}

Pixel fromRgb(const JSAMPLE* samples)
{
    return {samples[2], samples[1], samples[0], 255};
}

/// CMYK files store their inks inverted: 255 is none.
Pixel fromCmyk(const JSAMPLE* samples)
{
    const auto light = [&](int ink) { return static_cast<std::uint8_t>(std::max(0, samples[ink] + samples[3] - 255)); };
    return {light(2), light(1), light(0), 255};
}

PixelReader choosePixelReader(const jpeg_decompress_struct& decoder)
{
    if (decoder.out_color_space == JCS_RGB)
        return fromRgb;
    if (decoder.out_color_space == JCS_GRAYSCALE && decoder.output_components == 1)
        return fromGrey;
    if (decoder.out_color_space == JCS_CMYK && decoder.output_components == 4)
        return fromCmyk;
    ZORLIN_THROW(UnsupportedException(String::Format("JPEG {}", static_cast<int>(decoder.out_color_space))));
}

void readRows(jpeg_decompress_struct& decoder, Bitmap32& target)
{
    const PixelReader readPixel = choosePixelReader(decoder);
    const BitmapWriteLock lock(target);
    std::vector<JSAMPLE> samples(size_t{decoder.output_width} * decoder.output_components);
    for (int y = 0; y < lock.GetSize().height; ++y) {
        JSAMPROW next = samples.data();
        jpeg_read_scanlines(&decoder, &next, 1);
        for (Pixel& pixel : lock.Row(y)) {
            pixel = readPixel(next);
            next += decoder.output_components;
        }
    }
}

}

void BitmapLoaderJpeg::Load(Stream& stream, Bitmap32& target)
{
    const String file = stream.ReadToEnd();

    jpeg_error_mgr errors{};
    jpeg_decompress_struct decoder{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = throwError;
    errors.emit_message = throwForLostData;
    const ScopeGuard destroy([&] { jpeg_destroy_decompress(&decoder); });
    jpeg_create_decompress(&decoder);

    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&decoder, TRUE);
    requireImageData(decoder);
    jpeg_calc_output_dimensions(&decoder);
    Decoding::ResizeTarget(target, BasicSize<JDIMENSION>{decoder.output_width, decoder.output_height}.As<int>());
    jpeg_start_decompress(&decoder);
    readRows(decoder, target);
    jpeg_finish_decompress(&decoder);
}

}
