#include "ZorlinCore/Graphics/Software/Blend.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Zorlin {

namespace {

static_assert(std::endian::native == std::endian::little, "alpha must be the top byte of a pixel's word");

/// Four pixels in one vector register.
using Quad = std::uint32_t __attribute__((vector_size(16)));
/// Two channels of each of four pixels, with room for the product of two bytes.
using Lanes = std::uint16_t __attribute__((vector_size(16)));

constexpr size_t QuadLength = sizeof(Quad) / sizeof(Pixel);
constexpr std::uint32_t AlphaMask = 0xFF000000;

Quad repeat(Pixel pixel)
{
    return Quad{} + std::bit_cast<std::uint32_t>(pixel);
}

Quad load(const Pixel* pixels)
{
    Quad quad;
    std::memcpy(&quad, pixels, sizeof quad);
    return quad;
}

Lanes blueAndRed(Quad quad)
{
    return std::bit_cast<Lanes>(quad) & 0xFF;
}

Lanes greenAndAlpha(Quad quad)
{
    return std::bit_cast<Lanes>(quad) >> 8;
}

/// Puts a 16-bit value for each pixel into both of its lanes.
Lanes spread(Quad values)
{
    return std::bit_cast<Lanes>(values | values << 16);
}

/// Applies `combine` to all channels of two quads. Its results must not exceed 255.
template <typename Combine>
Quad combineChannels(Quad a, Quad b, Combine combine)
{
    return std::bit_cast<Quad>(
        combine(blueAndRed(a), blueAndRed(b)) | combine(greenAndAlpha(a), greenAndAlpha(b)) << 8);
}

bool isZero(Quad quad)
{
    const auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(quad);
    return (halves[0] | halves[1]) == 0;
}

bool isOpaque(Quad quad)
{
    return isZero(~quad & AlphaMask);
}

/// Replaces the target's pixels by `compute(read, index)`, where `read(run)` gives a run's quad at that index. The last
/// few pixels go one by one, each repeated to fill a quad.
template <typename Compute>
void computeRun(std::span<Pixel> target, Compute compute)
{
    size_t index = 0;
    for (; index + QuadLength <= target.size(); index += QuadLength) {
        const Quad result = compute([index](const Pixel* run) { return load(run + index); }, index);
        std::memcpy(&target[index], &result, sizeof result);
    }
    for (; index < target.size(); ++index) {
        const Quad result = compute([index](const Pixel* run) { return repeat(run[index]); }, index);
        target[index] = std::bit_cast<Pixel>(result[0]);
    }
}

Quad blendOneByOne(Quad destination, Quad source)
{
    auto pixels = std::bit_cast<std::array<Pixel, QuadLength>>(destination);
    for (size_t index = 0; index < QuadLength; ++index)
        BlendPixel(pixels[index], std::bit_cast<Pixel>(source[index]));
    return std::bit_cast<Quad>(pixels);
}

inline Quad blendStraight(Quad destination, Quad source)
{
    if (!isOpaque(destination)) [[unlikely]]
        return blendOneByOne(destination, source);
    const Lanes alpha = spread(source >> 24);
    const auto mix = [&](Lanes under, Lanes over) { return (over * alpha + under * (255 - alpha)) / 255; };
    return combineChannels(destination, source, mix) | AlphaMask;
}

inline Quad blendPremultiplied(Quad destination, Quad source)
{
    if (isOpaque(source))
        return source;
    if (isZero(source))
        return destination;
    const Lanes alpha = spread(source >> 24);
    return combineChannels(destination, source, [&](Lanes under, Lanes over) {
        const Lanes sum = (under * (255 - alpha) + 127) / 255 + (alpha == 0 ? 0 : over);
        return sum > 255 ? 255 : sum;
    });
}

}

void BlendPixel(Pixel& destination, Pixel source)
{
    if (source.a == 255) {
        destination = source;
        return;
    }
    const int weight = (255 - source.a) * destination.a;
    const int alpha = weight / 255 + source.a;
    if (alpha == 0)
        return;
    const auto mix = [&](int under, int over) {
        return static_cast<std::uint8_t>(std::min((under * weight / 255 + over * source.a) / alpha, 255));
    };
    destination = {mix(destination.b, source.b), mix(destination.g, source.g), mix(destination.r, source.r),
        static_cast<std::uint8_t>(alpha)};
}

void BlendPixelPremultiplied(Pixel& destination, Pixel source)
{
    if (source.a == 0)
        return;
    const auto mix = [&](int under, int over) {
        return static_cast<std::uint8_t>(std::min((under * (255 - source.a) + 127) / 255 + over, 255));
    };
    destination = {mix(destination.b, source.b), mix(destination.g, source.g), mix(destination.r, source.r),
        mix(destination.a, source.a)};
}

void FillRun(std::span<Pixel> target, Pixel color)
{
    computeRun(target, [quad = repeat(color)](auto, size_t) { return quad; });
}

void BlendRun(std::span<Pixel> target, Pixel color)
{
    if (color.a == 255)
        FillRun(target, color);
    else
        computeRun(target, [=](auto read, size_t) { return blendStraight(read(target.data()), repeat(color)); });
}

void BlendRun(std::span<Pixel> target, const Pixel* source)
{
    computeRun(target, [=](auto read, size_t) { return blendStraight(read(target.data()), read(source)); });
}

void BlendRunPremultiplied(std::span<Pixel> target, const Pixel* source)
{
    computeRun(target, [=](auto read, size_t) { return blendPremultiplied(read(target.data()), read(source)); });
}

void TintRun(std::span<Pixel> target, const Pixel* source, Pixel tint)
{
    computeRun(target, [=](auto read, size_t) {
        return combineChannels(read(source), repeat(tint), [](Lanes a, Lanes b) { return a * b / 255; });
    });
}

void InterpolateRun(std::span<Pixel> target, const Pixel* from, const Pixel* to, Fixed position, Fixed step)
{
    // The lanes wrap around at 16 bits, which leaves just the fraction.
    const auto fractionStep = static_cast<std::uint16_t>(step);
    const Lanes firstFractions = spread(Quad{0, 1, 2, 3}) * fractionStep + static_cast<std::uint16_t>(position);
    computeRun(target, [=](auto read, size_t index) {
        const Lanes fraction = firstFractions + static_cast<std::uint16_t>(index * fractionStep);
        return combineChannels(read(from), read(to), [&](Lanes start, Lanes end) {
            // A byte times the fraction would not fit a lane, so the fraction's two bytes are applied in turn.
            const Lanes difference = end - start;
            const Lanes fine = (((start << 8) + difference * (fraction & 0xFF)) >> 8) - start;
            return ((start << 8) + difference * (fraction >> 8) + fine) >> 8;
        });
    });
}

}
