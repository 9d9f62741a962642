/*
 * Reads texels along a walk, either the one under each point or a blend of the four around it.
 * Bilinear sampling first blends each of two neighbouring texel rows in x, then blends the two
 * results in y. Both rows are kept with the walk that made them, so that later calls can reuse
 * them.
 */
#include "ZorlinCore/Graphics/Software/TextureSampler.h"

#include "ZorlinCore/Graphics/Software/Blend.h"

#include <algorithm>

namespace Zorlin {

void TextureSampler::SetTexture(const BitmapReadLock& texture, InterpolationMode mode)
{
    m_texels = texture.Pixels().data();
    m_size = texture.GetSize();
    m_mode = mode;
    // Rows are recognised by their walk alone, so those of the previous texture must be forgotten.
    m_upper.walk.reset();
    m_lower.walk.reset();
}

std::span<Pixel> TextureSampler::Sample(const TextureWalk& walk)
{
    m_samples.resize(walk.length);
    if (m_mode == InterpolationMode::Bilinear)
        sampleBilinear(walk);
    else
        sampleNearest(walk);
    return m_samples;
}

void TextureSampler::sampleNearest(const TextureWalk& walk)
{
    const Pixel* const texels = m_texels;
    const std::ptrdiff_t width = m_size.width;
    const TexturePoint step = walk.step;
    TexturePoint point = walk.start;
    for (Pixel& sample : m_samples) {
        sample = texels[FloorOf(point.y) * width + FloorOf(point.x)];
        point += step;
    }
}

void TextureSampler::sampleBilinear(const TextureWalk& walk)
{
    TextureWalk upper = walk;
    // Within one row of texels the fraction of y plays no part yet. Without it, equal rows are recognised.
    if (walk.step.y == 0)
        upper.start.y -= FractionOf(walk.start.y);
    TextureWalk lower = upper;
    lower.start.y += FixedOne;

    // When the picture moves down one texel row, the old lower row is the new upper one. Swapping
    // before the comparisons leaves a single row to compute.
    if (m_lower.walk == upper)
        std::swap(m_upper, m_lower);
    if (m_upper.walk != upper)
        interpolateRow(m_upper, upper);
    if (m_lower.walk != lower)
        interpolateRow(m_lower, lower);
    InterpolateRun(m_samples, m_upper.samples.data(), m_lower.samples.data(), walk.start.y, walk.step.y);
}

/// The walk may lie one row below the texture. Neighbours beyond an edge repeat the edge.
void TextureSampler::interpolateRow(Row& row, const TextureWalk& walk)
{
    row.walk = walk;
    row.samples.resize(walk.length);
    m_rightTexels.resize(walk.length);

    // Pixels are bytes, which might alias anything; copies let the compiler keep these in registers.
    const auto gather = [=, size = m_size, left = row.samples.data(), right = m_rightTexels.data()](auto texelRowAt) {
        TexturePoint point = walk.start;
        for (int index = 0; index < walk.length; ++index, point += walk.step) {
            const Pixel* texels = texelRowAt(point.y);
            const int x = FloorOf(point.x);
            left[index] = texels[x];
            right[index] = texels[std::min(x + 1, size.width - 1)];
        }
    };
    const auto texelRowAt = [texels = m_texels, size = m_size](Fixed y) {
        // Only y needs this limit, for the lower row of a walk along the texture's last one; x
        // stays inside because the walk does.
        return texels + std::ptrdiff_t{std::min(FloorOf(y), size.height - 1)} * size.width;
    };
    // A level walk stays in one texel row, so its address is worked out once instead of for each
    // sample.
    if (walk.step.y == 0)
        gather([texels = texelRowAt(walk.start.y)](Fixed) { return texels; });
    else
        gather(texelRowAt);
    InterpolateRun(row.samples, row.samples.data(), m_rightTexels.data(), walk.start.x, walk.step.x);
}

}
