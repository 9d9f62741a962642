#pragma once

#include "ZorlinCore/Graphics/BitmapDrawObject.h"
#include "ZorlinCore/Graphics/Brush.h"
#include "ZorlinCore/Graphics/GlyphAtlases.h"
#include "ZorlinCore/Graphics/InterpolationMode.h"
#include "ZorlinCore/Graphics/Matrix3x3.h"
#include "ZorlinCore/Graphics/RenderObject.h"
#include "ZorlinCore/Graphics/StrokeStyle.h"

#include <vector>

namespace Zorlin {

/// What element trees are drawn into: a factory of device objects, the calls that paint them, and a clip stack.
/// This class does everything that touches no pixels. GUI thread only.
class Graphics2D : public ReferenceCountableObject {
public:
    virtual SizeI GetSize() const = 0;

    /// The same text for all contexts of one class, which can use each other's device objects.
    virtual const char* GetTypeName() const;

    virtual Ptr<RenderObject> CreateRenderObject() = 0;
    virtual Ptr<BitmapObject> CreateBitmapObject() = 0;
    virtual Ptr<BitmapDrawObject> CreateBitmapDrawObject() = 0;
    virtual bool IsSupportedRenderObject(const Ptr<RenderObject>& object) const = 0;

    virtual Ptr<RenderObject> CreateFillObject(const PolygonSet& set);
    virtual Ptr<RenderObject> CreateRectObject(const RectF& rect);
    virtual Ptr<RenderObject> CreateRoundRectObject(const RectF& rect, float radius);

    /// These three give null for a style without an outline.
    virtual Ptr<RenderObject> CreateStrokeObject(const PolygonSet& set, const StrokeStyle& style);
    virtual Ptr<RenderObject> CreateRectStrokeObject(const RectF& rect, const StrokeStyle& style);
    virtual Ptr<RenderObject> CreateRoundRectStrokeObject(const RectF& rect, float radius, const StrokeStyle& style);

    /// Sets every pixel to the colour, without blending and whatever the clip is.
    virtual void Clear(const Color& color) = 0;
    virtual void Render(const Ptr<RenderObject>& object, const Brush& brush, const Matrix3x3& transform) = 0;

    /// Draws the `source` pixels of the bitmap into `destination`, multiplied by `tint`.
    virtual void Render(const Ptr<BitmapObject>& object, const RectF& destination, const RectF& source,
        const Color& tint, const Matrix3x3& transform)
        = 0;
    virtual void DrawBitmapDrawObject(const Ptr<BitmapDrawObject>& object, const Matrix3x3& transform);

    /// Narrows the clip to the bounding box of the transformed rectangle.
    void PushClipRect(const RectF& rect, const Matrix3x3& transform);
    void PopClipRect();
    /// In device pixels; the whole target while nothing is pushed.
    RectF GetClipRect() const;

    InterpolationMode GetInterpolationMode() const { return m_interpolationMode; }
    void SetInterpolationMode(InterpolationMode mode) { m_interpolationMode = mode; }

    /// The glyph's cell in this context's atlas. It has no object when the glyph is too large for any atlas.
    BitmapObjectCache::Region GetGlyphObject(const Ptr<const Font>& font, Vector2 scale, std::uint32_t glyphIndex);

protected:
    /// Called around every change of the clip stack.
    virtual void BeginClipChange() { }
    virtual void EndClipChange() { }

private:
    InterpolationMode m_interpolationMode = InterpolationMode::Nearest;
    std::vector<RectF> m_clipStack;
    GlyphAtlases m_glyphAtlases;
};

/// Pushes a clip rectangle for a scope.
class ScopedClip {
public:
    ScopedClip(Graphics2D& graphics, const RectF& rect, const Matrix3x3& transform = {})
        : m_graphics(graphics)
    {
        graphics.PushClipRect(rect, transform);
    }

    ~ScopedClip() { m_graphics.PopClipRect(); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    Graphics2D& m_graphics;
};

/// Sets the interpolation mode for a scope.
class ScopedInterpolation {
public:
    ScopedInterpolation(Graphics2D& graphics, InterpolationMode mode)
        : m_graphics(graphics)
        , m_previous(graphics.GetInterpolationMode())
    {
        graphics.SetInterpolationMode(mode);
    }

    ~ScopedInterpolation() { m_graphics.SetInterpolationMode(m_previous); }
    ScopedInterpolation(const ScopedInterpolation&) = delete;
    ScopedInterpolation& operator=(const ScopedInterpolation&) = delete;

private:
    Graphics2D& m_graphics;
    InterpolationMode m_previous;
};

}
