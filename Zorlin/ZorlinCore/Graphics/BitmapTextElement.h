#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapObject.h"
#include "ZorlinCore/Graphics/TextElement.h"

namespace Zorlin {

/// Renders its whole text into a bitmap of its own. Suits captions that rarely change.
class BitmapTextElement : public TextElement {
public:
    /// White with the coverage as alpha, premultiplied. Its sides are powers of two.
    const Bitmap32& GetCacheBitmap() const { return *m_cache; }

protected:
    RectF drawnArea(const DrawState&) const override { return textArea(); }
    bool bakesColor() const override { return false; }
    void rebuild(Graphics2D& graphics) override;
    void paint(Graphics2D& graphics, const Matrix3x3& transform) override;

private:
    RectF textArea() const;

    Ptr<Bitmap32> m_cache = MakePtr<Bitmap32>();
    Ptr<BitmapObject> m_bitmapObject;
    /// What the cache shows, relative to the position.
    RectF m_cachedArea;
};

}
