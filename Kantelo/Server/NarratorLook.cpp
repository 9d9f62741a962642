/*
 * Describes a narrator by name, colour, emotions and icon, with nothing stored between calls. The
 * bytes of the name pick a palette colour, and that colour tints an icon computed pixel by pixel
 * from overlapping discs. The pixels are then packed as a PNG and embedded as base64 text.
 */
#include "Kantelo/Server/NarratorLook.h"

#include "Ostrel/Speech/Link/Protocol.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace Kantelo {

using Zorlin::Property::Value;

namespace {

using Rgb = std::array<double, 3>;

constexpr Rgb Palette[] = {{0.91, 0.36, 0.46}, {0.22, 0.56, 0.85}, {0.18, 0.64, 0.48}, {0.92, 0.54, 0.18},
    {0.56, 0.42, 0.82}, {0.13, 0.62, 0.68}, {0.78, 0.38, 0.70}};

constexpr std::pair<std::string_view, std::string_view> EmotionNames[]
    = {{"angry", "怒り"}, {"bashful", "照れ"}, {"fun", "楽しみ"}, {"happy", "喜び"}, {"sad", "悲しみ"}};

constexpr int IconSize = 64;

/// In pixels.
struct Disc {
    double x;
    double y;
    double radius;

    double Coverage(int column, int row) const
    {
        // Measures from the pixel's centre and fades over one pixel at the rim. With a radius of
        // 31, a centre 30.5 away is fully covered, one 31 away half, and one 31.5 away not at all.
        return std::clamp(radius - std::hypot(column + 0.5 - x, row + 0.5 - y) + 0.5, 0.0, 1.0);
    }
};

constexpr Disc Badge = {32, 32, 31};
constexpr Disc InsideRim = {32, 32, 27.5};
constexpr Disc Head = {32, 24, 10.5};
constexpr Disc Shoulders = {32, 58, 20.5};

const Rgb& ColorOf(std::string_view name)
{
    // The cast keeps bytes above 127 positive where char is signed. "AB" sums to 65 + 66 = 131,
    // and 131 % 7 = 5 picks the sixth colour. Changing the palette's size or order recolours
    // existing narrators.
    return Palette[std::accumulate(name.begin(), name.end(), 0u, [](unsigned sum, char byte) {
        return sum + static_cast<unsigned char>(byte);
    }) % std::size(Palette)];
}

/// A white figure on a coloured badge, as straight RGBA.
std::vector<png_byte> DrawIcon(const Rgb& color)
{
    std::vector<png_byte> pixels;
    const auto put = [&](double level) { pixels.push_back(static_cast<png_byte>(std::lround(level * 255))); };
    for (int row = 0; row < IconSize; ++row) {
        for (int column = 0; column < IconSize; ++column) {
            // Taking the maximum joins head and shoulders without adding up where they overlap.
            // The product clips the shoulders, which would reach down to 78.5, so a coloured ring
            // stays visible.
            const double figure = std::max(Head.Coverage(column, row), Shoulders.Coverage(column, row))
                * InsideRim.Coverage(column, row);
            for (const double channel : color)
                put(std::lerp(channel, 1.0, figure));
            put(Badge.Coverage(column, row));
        }
    }
    return pixels;
}

std::vector<std::byte> EncodePng(const std::vector<png_byte>& pixels)
{
    png_image image{.version = PNG_IMAGE_VERSION, .width = IconSize, .height = IconSize, .format = PNG_FORMAT_RGBA};
    // This is an upper bound. The write replaces it with the actual size, to which the buffer is
    // then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::byte> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    file.resize(size);
    return file;
}

std::string_view NameOfEmotion(std::string_view key)
{
    for (const auto& [known, name] : EmotionNames) {
        if (key == known)
            return name;
    }
    // An emotion without a known name is shown by its key.
    return key;
}

}

Value DescribeNarrator(const std::string& name, const std::vector<std::string>& emotions)
{
    Value list = Value::CreateArray();
    for (const std::string& key : emotions)
        list.Append(Value::CreateObject({{"n", NameOfEmotion(key)}, {"k", key}}));

    const Rgb& color = ColorOf(name);
    return Value::CreateObject({{"name", name}, {"color", Value::CreateArray({color[0], color[1], color[2], 1.0})},
        {"emotions", std::move(list)}, {"icon", Ostrel::Kantelo::EncodeBase64(EncodePng(DrawIcon(color)))}});
}

}
