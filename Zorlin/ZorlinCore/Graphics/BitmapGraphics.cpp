/*
 * Paints shapes and bitmaps into a bitmap in memory. Each Render first checks that the object is
 * of the kind that this context creates, then joins the target, its writable area and the clip
 * into a Surface and hands that to a painter. SetTarget chooses the target and area that all
 * painting shares; without a target nothing is painted.
 */
#include "ZorlinCore/Graphics/BitmapGraphics.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Graphics/Software/BitmapBitmapDrawObject.h"
#include "ZorlinCore/Graphics/Software/BitmapObjectBitmap.h"
#include "ZorlinCore/Graphics/Software/BitmapPainter.h"
#include "ZorlinCore/Graphics/Software/Blend.h"
#include "ZorlinCore/Graphics/Software/PolygonFiller.h"
#include "ZorlinCore/Graphics/Software/RenderObjectBitmap.h"

namespace Zorlin {

namespace {

constexpr StringRef ForeignObjectMessage = "無効なRenderObjectです。生成元のGraphics2Dを確認してください。";

}

/// They live as long as the context, so that their working memory serves every draw.
struct BitmapGraphics::Painters {
    PolygonFiller polygons;
    BitmapPainter bitmaps;
};

BitmapGraphics::BitmapGraphics(Bitmap* target)
    : m_target(target)
    , m_painters(std::make_unique<Painters>())
{
}

// Defined here, where Painters is complete, because unique_ptr needs the whole type to delete it.
BitmapGraphics::~BitmapGraphics() = default;

BitmapGraphics& BitmapGraphics::GetShared()
{
    // Created at the first call and kept until the program ends, so all callers share the working
    // memory of one set of painters.
    static const Ptr<BitmapGraphics> shared = MakePtr<BitmapGraphics>();
    return *shared;
}

void BitmapGraphics::SetTarget(Bitmap* target)
{
    m_target = target;
    // Otherwise the area chosen for the previous target would go on limiting the new one.
    m_targetArea.reset();
}

void BitmapGraphics::SetTarget(Bitmap* target, const RectI& area)
{
    m_target = target;
    m_targetArea = area;
}

SizeI BitmapGraphics::GetSize() const
{
    return m_target ? m_target->GetSize() : SizeI{};
}

RectI BitmapGraphics::writableArea() const
{
    const RectI whole = RectI::FromSize(GetSize());
    // The intersection keeps Clear from addressing rows or columns that the bitmap lacks. With a
    // target of 100 x 50 and an area of 40 x 40 at (80, 40), 20 x 10 pixels at (80, 40) remain.
    return RectI::Intersect(whole, m_targetArea.value_or(whole));
}

Ptr<RenderObject> BitmapGraphics::CreateRenderObject()
{
    return MakePtr<RenderObjectBitmap>();
}

Ptr<BitmapObject> BitmapGraphics::CreateBitmapObject()
{
    return MakePtr<BitmapObjectBitmap>();
}

Ptr<BitmapDrawObject> BitmapGraphics::CreateBitmapDrawObject()
{
    return MakePtr<BitmapBitmapDrawObject>();
}

bool BitmapGraphics::IsSupportedRenderObject(const Ptr<RenderObject>& object) const
{
    return object.As<RenderObjectBitmap>() != nullptr;
}

void BitmapGraphics::Clear(const Color& color)
{
    if (!m_target)
        return;
    const BitmapWriteLock lock(*m_target);
    const RectI area = writableArea();
    const Pixel pixel = color.ToPixel();
    for (int y = area.y; y < area.Bottom(); ++y)
        FillRun(lock.Row(y).subspan(area.x, area.width), pixel);
}

void BitmapGraphics::Render(const Ptr<RenderObject>& object, const Brush& brush, const Matrix3x3& transform)
{
    // Written as a negation so that an alpha of NaN returns here too; a test for `<= 0` would let
    // it through.
    if (!(brush.color.a > 0))
        return;
    // The cast gives null for a null object as well as for one from another kind of context, so
    // both end in the warning.
    auto* shape = dynamic_cast<RenderObjectBitmap*>(object.Get());
    if (!shape) {
        ZORLIN_WARNING(ForeignObjectMessage);
        return;
    }
    // This comes before the test of the target, so a changed shape is prepared even when there is
    // nothing to paint into.
    if (shape->IsChanged())
        shape->Prepare(this);
    if (!m_target)
        return;

    const Surface surface(*m_target, writableArea(), GetClipRect());
    for (const PolygonSet& set : shape->GetTransformedSets(transform))
        m_painters->polygons.Fill(surface, set, brush.color.ToPixel());
}

void BitmapGraphics::Render(const Ptr<BitmapObject>& object, const RectF& destination, const RectF& source,
    const Color& tint, const Matrix3x3& transform)
{
    const auto* bitmap = dynamic_cast<const BitmapObjectBitmap*>(object.Get());
    if (!bitmap) {
        ZORLIN_WARNING(ForeignObjectMessage);
        return;
    }
    if (!bitmap->GetTexture()) {
        ZORLIN_WARNING("レンダリングオブジェクトのテクスチャが空です");
        return;
    }
    if (!m_target)
        return;

    const Surface surface(*m_target, writableArea(), GetClipRect());
    m_painters->bitmaps.Draw(
        surface, {*bitmap, destination, source, tint.ToPixel(), transform, GetInterpolationMode()});
}

}
