#pragma once

#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinCore/Graphics/GraphicsElement.h"
#include "ZorlinCore/Graphics/InterpolationMode.h"
#include "ZorlinCore/Graphics/Rectangle.h"

namespace Zorlin {

/// Draws a part of a bitmap into a rectangle. Hide it while it has no bitmap, or each draw logs a warning.
class BitmapElement : public GraphicsElement {
public:
    const Ptr<DrawableBitmap>& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const Ptr<DrawableBitmap>& bitmap) { change(m_bitmap, bitmap); }

    const RectF& GetRect() const { return m_rect; }
    void SetRect(const RectF& rect) { change(m_rect, rect); }

    /// In the bitmap's pixels. It is empty at first and does not follow the bitmap, so the owner must set it.
    const RectF& GetSourceRect() const { return m_sourceRect; }
    void SetSourceRect(const RectF& rect) { change(m_sourceRect, rect); }

    /// Sets the bitmap, and the whole of it as the source rectangle.
    void SetWholeBitmap(const Ptr<DrawableBitmap>& bitmap);

    /// Multiplied into the picture; white at first.
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { change(m_color, color); }

    InterpolationMode GetInterpolationMode() const { return m_interpolationMode; }
    void SetInterpolationMode(InterpolationMode mode) { m_interpolationMode = mode; }

    void Draw(Graphics2D& graphics, const DrawState& state) override;
    bool HasPendingUpdate() const override { return m_bitmap && m_bitmap->HasStaleCopy(); }

protected:
    RectF measure(const DrawState& state) override;

private:
    Ptr<DrawableBitmap> m_bitmap;
    RectF m_rect;
    RectF m_sourceRect;
    Color m_color = Color::White();
    InterpolationMode m_interpolationMode = InterpolationMode::Bilinear;
};

}
