#include "ZorlinCore/Graphics/Software/BitmapObjectBitmap.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

namespace Zorlin {

bool BitmapObjectBitmap::Update(Ptr<Bitmap> bitmap, UpdateParams params)
{
    m_alphaMode = params.alphaMode;
    if (params.level <= 0) {
        m_texture = std::move(bitmap);
        return true;
    }
    if (std::ssize(m_reducedCopies) < params.level)
        m_reducedCopies.resize(params.level);
    m_reducedCopies[params.level - 1] = std::move(bitmap);
    return true;
}

bool BitmapObjectBitmap::CopyBitmap(Ptr<Bitmap> srcBitmap, Vector2I position)
{
    if (!m_texture)
        throw InvalidOperationException("Texture is not updated. Please call Update before this operation");
    if (!srcBitmap)
        throw InvalidArgumentException("srcBitmap is null");
    return dynamic_cast<Bitmap32&>(*m_texture).CopyBitmap(*srcBitmap, position);
}

const Ptr<Bitmap>& BitmapObjectBitmap::GetTextureFor(float scale) const
{
    float copyScale = 0.5f;
    for (const auto& copy : m_reducedCopies) {
        if (!copy)
            break;
        if (scale <= copyScale && scale > copyScale / 2)
            return copy;
        copyScale /= 2;
    }
    return m_texture;
}

}
