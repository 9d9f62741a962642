#include "ZorlinCore/Graphics/Software/BitmapPainter.h"

#include "ZorlinCore/Graphics/Software/Blend.h"
#include "ZorlinCore/Graphics/Software/TexturedQuad.h"

#include <cmath>

namespace Zorlin {

namespace {

/// The tint and the blend that suit a bitmap's alpha mode.
class Shader {
public:
    explicit Shader(const BitmapPainter::Request& request)
        : m_premultiplied(request.object.GetAlphaMode() == AlphaMode::Premultiplied)
        , m_tint(m_premultiplied ? request.tint.Premultiplied() : request.tint)
    {
    }

    /// The tinted pixels: in `scratch`, or `source` itself when the tint is white.
    const Pixel* Tint(std::span<Pixel> scratch, const Pixel* source) const
    {
        if (m_tint == Pixel{255, 255, 255, 255})
            return source;
        TintRun(scratch, source, m_tint);
        return scratch.data();
    }

    void Blend(std::span<Pixel> target, const Pixel* source) const
    {
        if (m_premultiplied)
            BlendRunPremultiplied(target, source);
        else
            BlendRun(target, source);
    }

private:
    bool m_premultiplied;
    Pixel m_tint;
};

Vector2 floorOf(Vector2 point)
{
    return {std::floor(point.x), std::floor(point.y)};
}

/// The corners of the source rectangle in `texture`, which may be a reduced copy.
TexturedQuad::Corners texelCorners(const BitmapPainter::Request& request, const Bitmap& texture)
{
    const SizeF full = request.object.GetTexture()->GetSize().As<float>();
    const SizeF used = texture.GetSize().As<float>();
    auto corners = request.source.Corners();
    for (Vector2& corner : corners)
        corner = {corner.x * (used.width / full.width), corner.y * (used.height / full.height)};
    return corners;
}

}

void BitmapPainter::Draw(const Surface& surface, const Request& request)
{
    if (request.interpolation == InterpolationMode::Nearest && request.transform.IsTranslation()
        && request.destination.Size() == request.source.Size())
        copy(surface, request);
    else
        drawTextured(surface, request);
}

void BitmapPainter::copy(const Surface& surface, const Request& request)
{
    const BitmapReadLock texture(*request.object.GetTexture());

    // Snap to whole pixels before clipping. Otherwise a clip that cuts the picture would shift it, and a partial
    // repaint would not match what is around it.
    const Vector2 origin = floorOf(request.destination.Position() + request.transform.GetTranslation());
    const Vector2 extent = floorOf({request.source.width, request.source.height});
    const Vector2 textureOrigin = origin - floorOf(request.source.Position());
    const RectF placedTexture = RectF::FromSize(texture.GetSize().As<float>()).Translated(textureOrigin);
    const RectI area = surface.PixelsOfBlock(RectF::Intersect(placedTexture, {origin.x, origin.y, extent.x, extent.y}));
    if (area.IsEmpty())
        return;

    const Shader shader(request);
    const Vector2I offset = textureOrigin.As<int>();
    m_tintedRow.resize(area.width);
    for (int y = area.y; y < area.Bottom(); ++y) {
        const Pixel* texels = &texture.Row(y - offset.y)[area.x - offset.x];
        shader.Blend(surface.Run(area.x, y, area.width), shader.Tint(m_tintedRow, texels));
    }
}

void BitmapPainter::drawTextured(const Surface& surface, const Request& request)
{
    auto corners = request.destination.Corners();
    for (Vector2& corner : corners)
        corner = request.transform.TransformPoint(corner);
    if (corners[1].y == corners[2].y || corners[0].x == corners[1].x)
        return;

    const Bitmap& bitmap = *request.object.GetTextureFor(
        std::max(request.destination.height / request.source.height, request.destination.width / request.source.width));
    const BitmapReadLock texture(bitmap);
    const auto texels = texelCorners(request, bitmap);
    const RectI area = surface.PixelsOfShape(BoundsOfPoints(corners));
    if (area.IsEmpty() || !texture.HasPixels() || !TexturedQuad::IsInRange(corners) || !TexturedQuad::IsInRange(texels))
        return;

    const TexturedQuad quad(corners, texels, texture.GetSize(), area);
    const Shader shader(request);
    m_sampler.SetTexture(texture, request.interpolation);
    for (int y = area.y; y < area.Bottom(); ++y) {
        const auto span = quad.GetSpan(y);
        if (!span)
            continue;
        const auto samples = m_sampler.Sample(span->walk);
        shader.Tint(samples, samples.data());
        samples.back().a = static_cast<std::uint8_t>(samples.back().a * span->lastCoverage / 255);
        shader.Blend(surface.Run(span->x, y, span->walk.length), samples.data());
    }
}

}
