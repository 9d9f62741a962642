/*
 * Builds small image files in memory, decodes them through BitmapLoader and compares the pixels or
 * the exception. The make functions write BMP and TGA headers by hand and leave PNG and JPEG to
 * their libraries; decode then detects the format and loads from the same stream. On top of the
 * plain cases come refusals, headers that claim huge sizes, cut and damaged files, and a
 * comparison with libpng over a folder of PNG files. Tests that care about the target's state
 * after a failure pass their own bitmap to decode.
 */
#include "ZorlinCore/Graphics/BitmapLoader.h"

#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <jpeglib.h>
#include <png.h>

namespace Zorlin {
namespace {

// The target is filled in place and not moved from, so a caller that passes its own bitmap can
// still inspect it after an exception. Unrecognised data throws the same type as broken data,
// which lets the truncation test expect one exception for every length.
std::vector<Pixel> decode(const std::string& file, Bitmap32&& target = Bitmap32())
{
    MemoryStream stream(file.data(), file.size());
    const auto loader = BitmapLoader::Create(stream);
    if (!loader)
        throw InvalidFormatException("not an image");
    loader->Load(stream, target);
    return PixelsOf(target);
}

std::string bytes(std::initializer_list<std::uint8_t> values)
{
    return {values.begin(), values.end()};
}

template <typename Number>
std::string littleEndian(Number number)
{
    // The explicit length keeps zero bytes, at which a plain C string would end. The bytes are
    // copied as they lie in memory, so the order is that of the host.
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

std::string makeBmp(SizeI size, std::uint16_t bits, const std::string& data, int compression = 0, int headerSize = 40)
{
    // A 14-byte file header with only its signature set, then 4 + 8 + 2 + 2 + 4 + 20 = 40 bytes of
    // info header. The pixel offset stays 0, so the loader has to find the pixels right behind the
    // 54 bytes.
    return "BM" + std::string(12, 0) + littleEndian(headerSize) + littleEndian(size) + bytes({1, 0})
        + littleEndian(bits) + littleEndian(compression) + std::string(20, 0) + data;
}

std::string makeTga(std::uint8_t type, SizeI size, std::uint8_t bits, std::uint8_t descriptor, const std::string& data)
{
    // The header is 3 + 9 + 4 + 2 = 18 bytes, and the zeros skip the colour map and origin fields.
    return bytes({0, 0, type}) + std::string(9, 0) + littleEndian(size.As<std::uint16_t>()) + bytes({bits, descriptor})
        + data;
}

std::string makePng(SizeI size, const std::vector<Pixel>& pixels)
{
    png_image image{.version = PNG_IMAGE_VERSION, .format = PNG_FORMAT_BGRA};
    image.width = size.width;
    image.height = size.height;
    // This is only an upper bound. The write call replaces length with the real size, to which the
    // string is then cut.
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string file(length, 0);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &length, 0, pixels.data(), 0, nullptr));
    return file.substr(0, length);
}

/// 16 x 16 pixels that all have these samples.
std::string makeJpeg(J_COLOR_SPACE space, const std::vector<JSAMPLE>& samples)
{
    jpeg_error_mgr errors;
    jpeg_compress_struct encoder{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&encoder);
    std::string file(4096, 0);
    auto* buffer = reinterpret_cast<unsigned char*>(file.data());
    unsigned long length = file.size();
    // libjpeg moves to a buffer of its own when this one is full, and the result would then not be
    // in file. One flat colour on 16 x 16 pixels stays well within 4096 bytes.
    jpeg_mem_dest(&encoder, &buffer, &length);
    encoder.image_width = encoder.image_height = 16;
    encoder.input_components = static_cast<int>(samples.size());
    encoder.in_color_space = space;
    // The defaults depend on in_color_space, so they have to be set after it, and the quality
    // after them.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<JSAMPLE> row;
    for (unsigned x = 0; x < encoder.image_width; ++x)
        row.insert(row.end(), samples.begin(), samples.end());
    for (JSAMPROW line = row.data(); encoder.next_scanline < encoder.image_height;)
        jpeg_write_scanlines(&encoder, &line, 1);
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return file.substr(0, length);
}

/// libpng's simplified reader applies gamma and we do not, so it gets the file without that chunk.
std::vector<Pixel> decodeWithSimplifiedReader(std::string file)
{
    // A chunk is length, type, data and checksum at 4 bytes each here, 16 in all, and begins 4
    // bytes before its type.
    if (const size_t type = file.find("gAMA"); type != std::string::npos)
        file.erase(type - 4, 16);
    png_image image{.version = PNG_IMAGE_VERSION};
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    image.format = PNG_FORMAT_BGRA;
    // Without this flag libpng takes 16-bit samples for linear light and would convert them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<Pixel> pixels(size_t{image.width} * image.height);
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    return pixels;
}

int largestDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b)
{
    // 256 is more than two bytes can differ by, so pictures of different sizes fail under any
    // tolerance.
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t index = 0; index < std::min(a.size(), b.size()); ++index) {
        for (const auto channel : {&Pixel::b, &Pixel::g, &Pixel::r, &Pixel::a})
            largest = std::max(largest, std::abs(a[index].*channel - b[index].*channel));
    }
    return largest;
}

constexpr Pixel P{1, 2, 3, 255};
constexpr Pixel Q{4, 5, 6, 255};
constexpr Pixel R{7, 8, 9, 255};
constexpr Pixel S{10, 11, 12, 255};
// The colour bytes of P, Q, R and S in blue, green, red order. Files without an alpha channel must
// decode to alpha 255.
const std::string FourPixels = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

TEST(BitmapLoader, DecodesEachFormat)
{
    // BMP rows run from the bottom up and are padded to 4 bytes, so two 24-bit pixels take 8
    // bytes. In the TGA descriptor 0x20 means top row first and 0x10 right to left. Packet 0x83
    // repeats a pixel 4 times, across the end of a 3-pixel row. Packets 0x7F and 0xFF announce 128
    // pixels, more than the picture has room for, and must stop at its end.
    const std::vector<std::pair<std::string, std::vector<Pixel>>> cases{
        {makeBmp({2, 2}, 24, bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})), {R, S, P, Q}},
        {makeBmp({4, 1}, 24, FourPixels), {P, Q, R, S}},
        {makeBmp({1, 2}, 32, bytes({1, 2, 3, 0, 4, 5, 6, 7})), {{4, 5, 6, 7}, {1, 2, 3, 0}}},
        {makeTga(2, {2, 2}, 24, 0x00, FourPixels), {R, S, P, Q}},
        {makeTga(2, {2, 2}, 24, 0x20, FourPixels), {P, Q, R, S}},
        {makeTga(2, {2, 2}, 24, 0x30, FourPixels), {Q, P, S, R}},
        {makeTga(10, {3, 2}, 24, 0x20, bytes({0x83, 1, 2, 3, 0x7F}) + FourPixels), {P, P, P, P, P, Q}},
        {makeTga(10, {2, 1}, 32, 0x20, bytes({0xFF, 1, 2, 3, 4})), {{1, 2, 3, 4}, {1, 2, 3, 4}}},
        {makePng({2, 1}, {P, {200, 100, 50, 7}}), {P, {200, 100, 50, 7}}},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(decode(file), expected);

    // The CMYK samples are stored inverted, so 205 means 50 of black, which is taken off each
    // colour: 255 - 50 = 205 for red, 200 - 50 = 150 for blue, and green stays at 0.
    const std::vector<std::pair<std::string, Pixel>> jpegs{
        {makeJpeg(JCS_RGB, {200, 100, 50}), {50, 100, 200, 255}},
        {makeJpeg(JCS_GRAYSCALE, {77}), {77, 77, 77, 255}},
        {makeJpeg(JCS_CMYK, {255, 0, 200, 205}), {150, 0, 205, 255}},
    };
    // JPEG is lossy even at quality 100, so each channel may be off by 1.
    for (const auto& [file, color] : jpegs)
        EXPECT_LE(largestDifference(decode(file), std::vector(256, color)), 1);
}

TEST(BitmapLoader, DetectionLeavesTheStreamWhereItWas)
{
    const std::string tga = makeTga(2, {2, 2}, 24, 0, FourPixels);
    // TGA has no signature at its start, so detection rests on header fields: changing either of
    // the first two bytes is enough to be turned down. The two letters "BM" alone are accepted,
    // and a broken file is then left for Load to refuse.
    const std::vector<std::pair<std::string, bool>> cases{{tga, true}, {"\1" + tga.substr(1), false},
        {bytes({0, 1}) + tga.substr(2), false}, {"BM", true}, {"B", false}, {"", false}, {makePng({1, 1}, {P}), true}};
    for (const auto& [file, isImage] : cases) {
        const std::string padded = "abc" + file;
        MemoryStream stream(padded.data(), padded.size());
        // Starting at 3 and not at 0 tells a loader that returns to its starting point from one
        // that simply rewinds.
        stream.Seek(3, SeekOrigin::Begin);
        EXPECT_EQ(BitmapLoader::Create(stream) != nullptr, isImage);
        EXPECT_EQ(stream.GetPosition(), 3u);
    }
}

TEST(BitmapLoader, SaysWhyAnImageIsRefused)
{
    EXPECT_THROW_TEXT(decode(makeBmp({4, 1}, 24, FourPixels, 0, 108)), InvalidFormatException, "header size is not 40");
    EXPECT_THROW_TEXT(
        decode(makeBmp({4, 1}, 24, FourPixels, 1)), UnsupportedException, "compressed BITMAP is not supported");
    EXPECT_THROW_TEXT(decode(makeBmp({4, 1}, 8, FourPixels)), UnsupportedException, "this biBitCount is not supported");
    // A negative height gets past the header checks and is stopped only when the bitmap is locked,
    // hence the different exception type.
    EXPECT_THROW_TEXT(decode(makeBmp({4, -1}, 24, FourPixels)), UnknownException, "failed to lock bitmap");
    EXPECT_THROW_TEXT(decode(makeTga(3, {2, 2}, 8, 0, FourPixels)), UnsupportedException, "unsupported TGA format");
    EXPECT_THROW_TEXT(decode(makeJpeg(JCS_UNKNOWN, {1, 2})), UnsupportedException, "JPEG 0");

    // Both sizes overflow 32-bit arithmetic: 65535 · 65535 · 4 is about 17 billion bytes. A
    // wrapped product could look small enough to pass.
    EXPECT_THROW(decode(makeBmp({0x7FFFFFFF, 0x7FFFFFFF}, 32, FourPixels)), InvalidFormatException);
    EXPECT_THROW(decode(makeTga(10, {65535, 65535}, 32, 0, FourPixels)), InvalidFormatException);
    std::string hugeJpeg = makeJpeg(JCS_GRAYSCALE, {0});
    // Behind the two marker bytes come 2 bytes of length and 1 of precision, so height and width
    // start at offset 5. 0x5000 is 20480 pixels.
    hugeJpeg.replace(hugeJpeg.find("\xFF\xC0") + 5, 4, bytes({0x50, 0, 0x50, 0}));
    // A mebibyte of padding makes the file long, so the refusal has to come from the size and not
    // from missing data.
    hugeJpeg.append(1 << 20, 0);
    EXPECT_THROW_TEXT(decode(hugeJpeg), InvalidFormatException, "image is too large");

    Bitmap32 locked({1, 1});
    locked.LockForRead();
    // A bitmap that is still locked elsewhere must not be refilled, however good the file is.
    EXPECT_THROW_TEXT(decode(makePng({1, 1}, {P}), std::move(locked)), InvalidOperationException, "already locked");
}

TEST(BitmapLoader, SpendsNoMemoryOnAHeaderThatPromisesMoreThanTheFileHolds)
{
    // They claim 16,000 x 16,000 pixels, which is a gigabyte.
    std::string jpeg = makeJpeg(JCS_GRAYSCALE, {0});
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, bytes({0x3E, 0x80, 0x3E, 0x80}));
    std::string arithmeticJpeg = jpeg;
    // 0xC9 marks a frame with arithmetic coding where 0xC0 means Huffman coding, so a different
    // entropy decoder meets the same claim.
    arithmeticJpeg.replace(jpeg.find("\xFF\xC0"), 2, "\xFF\xC9");
    std::string png = makePng({1, 1}, {P});
    // The 17 bytes are the 13 of the header and its checksum. The checksum has to fit the new
    // size, or the file would be refused for that and the size never tested.
    png.replace(
        png.find("IHDR") + 4, 17, bytes({0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80, 8, 6, 0, 0, 0, 0x41, 0x7E, 0xDF, 0xDE}));
    for (const std::string& file : {jpeg, arithmeticJpeg, png}) {
        Bitmap32 target;
        EXPECT_THROW(decode(file, std::move(target)), InvalidFormatException);
        // The target must still be empty, which shows that the refusal came before it was given
        // its size.
        EXPECT_TRUE(target.GetSize().IsEmpty()); // NOLINT(bugprone-use-after-move): it is filled in place.
    }

    // Nothing packs better than a blank picture.
    const std::vector<Pixel> blank(2000 * 2000, Pixel{0, 0, 0, 0});
    // The counterpart to the refusals above: 16 million bytes of zeros shrink about a
    // thousandfold, so a limit on pixels per file byte must leave room for that.
    EXPECT_TRUE(decode(makePng({2000, 2000}, blank)) == blank);
}

TEST(BitmapLoader, RefusesEveryTruncationAndSurvivesCorruption)
{
    std::mt19937 random(1);
    // Each file ends with its last needed byte, so even a cut of one byte has to be noticed. The
    // packets 0x81 and 0x03 give 2 + 4 = 6 pixels, exactly 3 x 2.
    const std::string files[]{makeBmp({4, 1}, 24, FourPixels), makeTga(2, {2, 2}, 24, 0, FourPixels),
        makeTga(10, {3, 2}, 24, 0, bytes({0x81, 1, 2, 3, 0x03}) + FourPixels), makePng({2, 2}, {P, Q, R, S}),
        makeJpeg(JCS_RGB, {200, 100, 50})};
    for (const std::string& file : files) {
        for (size_t length = 0; length < file.size(); ++length)
            EXPECT_THROW(decode(file.substr(0, length)), InvalidFormatException) << length << " of " << file.size();

        for (size_t index = 0; index < file.size(); ++index) {
            std::string corrupt = file;
            corrupt[index] = static_cast<char>(random());
            Bitmap32 target;
            // A damaged file may still decode to something. If it throws, it must be one of the
            // library's own exceptions, since others escape and fail the test, and the target must
            // have been unlocked on the way out.
            try {
                decode(corrupt, std::move(target));
            } catch (const IMessageFormattable&) {
                EXPECT_FALSE(target.IsLocked());
            }
        }
    }
}

TEST(BitmapLoader, AgreesWithLibpngOnEveryPngVariant)
{
    SKIP_WITHOUT_TEST_DATA();
    // 8 bytes of signature, 8 of chunk length and type, and 4 each for width and height come
    // before the bit depth. Colour type, compression and filter follow it, which puts the
    // interlace byte at 28.
    constexpr size_t bitDepthOffset = 24;
    constexpr size_t interlaceOffset = 28;
    const auto paths = FileSystem::GetFiles(Testing::GetTestDataPath("png"));
    // Without this check an empty folder would pass, as the loop would compare nothing.
    ASSERT_GT(paths.size(), 100u);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.c_str());
        const String file = FileSystem::ReadAllBytes(path);
        if (path.GetFileName().starts_with('x')) {
            EXPECT_THROW(decode(file), InvalidFormatException);
            continue;
        }
        // The reference rounds 16-bit samples, where we cut them. It also garbles them when they are interlaced, so
        // there it reads the same picture from the suite's plain file.
        const bool isDeep = file[bitDepthOffset] == 16;
        // Swaps the first four letters of the name, so basi0g16.png is compared with basn0g16.png.
        const Path plain = path.GetParent() / ("basn" + path.GetFileName().substr(4));
        const String reference = isDeep && file[interlaceOffset] ? FileSystem::ReadAllBytes(plain) : file;
        // Cutting and rounding a 16-bit sample differ by at most 1 in the 8-bit result. Shallower
        // files have to match exactly.
        EXPECT_LE(largestDifference(decode(file), decodeWithSimplifiedReader(reference)), isDeep ? 1 : 0);
    }
}

}
}
