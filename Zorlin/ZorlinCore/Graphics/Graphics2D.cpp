/*
 * Holds the parts of a drawing context that the device classes share: shapes become polygons and
 * then render objects, bitmap batches become single Render calls, and clip rectangles are kept on
 * a stack. Fill and stroke use the same polygon builders, so an outline follows its fill. Clip
 * changes run between BeginClipChange and EndClipChange.
 */
#include "ZorlinCore/Graphics/Graphics2D.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/GraphicsPath.h"
#include "ZorlinCore/Graphics/Outline.h"

#include <typeinfo>

namespace Zorlin {

namespace {

PolygonSet rectPolygons(const RectF& rect)
{
    const auto corners = rect.Corners();
    return {.polygons = {Polygon{{corners.begin(), corners.end()}, true}}};
}

PolygonSet roundRectPolygons(const RectF& rect, float radius)
{
    GraphicsPath path;
    path.AddRoundRect(rect, radius);
    return path.Flatten(GraphicsPath::DefaultPrecision);
}

}

const char* Graphics2D::GetTypeName() const
{
    // The dynamic type counts, so each derived context class gets its own name, which
    // DrawableBitmap uses as a key.
    return typeid(*this).name();
}

Ptr<RenderObject> Graphics2D::CreateFillObject(const PolygonSet& set)
{
    auto object = CreateRenderObject();
    object->AddPolygons(set);
    return object;
}

Ptr<RenderObject> Graphics2D::CreateRectObject(const RectF& rect)
{
    return CreateFillObject(rectPolygons(rect));
}

Ptr<RenderObject> Graphics2D::CreateRoundRectObject(const RectF& rect, float radius)
{
    return radius <= 0 ? CreateRectObject(rect) : CreateFillObject(roundRectPolygons(rect, radius));
}

Ptr<RenderObject> Graphics2D::CreateStrokeObject(const PolygonSet& set, const StrokeStyle& style)
{
    // Callers get null for a style without an outline, and no empty object is made.
    if (!style.HasOutline())
        return nullptr;
    auto object = CreateRenderObject();
    object->AddPolygons(BuildOutline(set, style));
    return object;
}

Ptr<RenderObject> Graphics2D::CreateRectStrokeObject(const RectF& rect, const StrokeStyle& style)
{
    return CreateStrokeObject(rectPolygons(rect), style);
}

Ptr<RenderObject> Graphics2D::CreateRoundRectStrokeObject(const RectF& rect, float radius, const StrokeStyle& style)
{
    if (radius <= 0)
        return CreateRectStrokeObject(rect, style);
    return CreateStrokeObject(roundRectPolygons(rect, radius), style);
}

void Graphics2D::DrawBitmapDrawObject(const Ptr<BitmapDrawObject>& object, const Matrix3x3& transform)
{
    if (!object)
        throw InvalidArgumentException("obj is null");
    if (object->IsChanged())
        object->Prepare(this);
    for (const auto& item : object->GetItems()) {
        if (item.bitmap)
            Render(item.bitmap, item.destination, item.source, item.tint, transform);
    }
}

void Graphics2D::PushClipRect(const RectF& rect, const Matrix3x3& transform)
{
    BeginClipChange();
    // Stored already cut to the clip below it, so the top entry alone is the full clip: x from 50
    // to 150 inside 0 to 100 is kept as 50 to 100.
    m_clipStack.push_back(RectF::Intersect(Matrix3x3::TransformRect(transform, rect), GetClipRect()));
    EndClipChange();
}

void Graphics2D::PopClipRect()
{
    BeginClipChange();
    if (m_clipStack.empty())
        ZORLIN_WARNING("クリップ領域が空です");
    else
        m_clipStack.pop_back();
    // Runs after an unmatched pop too, so that it pairs with BeginClipChange.
    EndClipChange();
}

RectF Graphics2D::GetClipRect() const
{
    // Without a pushed rectangle the whole target is the clip.
    return m_clipStack.empty() ? RectF::FromSize(GetSize().As<float>()) : m_clipStack.back();
}

BitmapObjectCache::Region Graphics2D::GetGlyphObject(
    const Ptr<const Font>& font, Vector2 scale, std::uint32_t glyphIndex)
{
    if (!font)
        throw InvalidArgumentException("font is null");
    return m_glyphAtlases.GetGlyph(*this, *font, scale, glyphIndex);
}

}
