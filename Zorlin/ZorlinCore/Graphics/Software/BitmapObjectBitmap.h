#pragma once

#include "ZorlinCore/Graphics/BitmapObject.h"

#include <vector>

namespace Zorlin {

/// The software renderer's bitmap object. It draws straight from its owner's bitmaps and never copies them.
class BitmapObjectBitmap final : public BitmapObject {
public:
    bool Update(Ptr<Bitmap> bitmap, UpdateParams params) override;
    bool CopyBitmap(Ptr<Bitmap> srcBitmap, Vector2I position) override;
    bool SupportsLevels() const override { return true; }

    AlphaMode GetAlphaMode() const { return m_alphaMode; }

    /// Null before the first Update of level 0.
    const Ptr<Bitmap>& GetTexture() const { return m_texture; }

    /// The reduced copy that suits a draw at `scale`, or else the main texture.
    const Ptr<Bitmap>& GetTextureFor(float scale) const;

private:
    AlphaMode m_alphaMode = AlphaMode::Straight;
    Ptr<Bitmap> m_texture;
    /// Level 1 and up; levels that were never given are null.
    std::vector<Ptr<Bitmap>> m_reducedCopies;
};

}
