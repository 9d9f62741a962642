#pragma once

#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Rectangle.h"

namespace Zorlin {

/// The target of one drawing call: its locked pixels, and where the call may write.
class Surface {
public:
    /// `writable` must lie within the bitmap.
    Surface(Bitmap& target, const RectI& writable, const RectF& clip)
        : m_lock(target)
        , m_writable(writable)
        , m_clip(clip)
    {
    }

    std::span<Pixel> Run(int x, int y, int length) const { return m_lock.Row(y).subspan(x, length); }

    /// The pixels that a shape with these bounds may touch. To the right and below they reach one past the clip.
    RectI PixelsOfShape(const RectF& bounds) const;

    /// The part of a block of whole pixels that lies in the clip, whose edges are rounded down.
    RectI PixelsOfBlock(const RectF& block) const;

private:
    BitmapWriteLock m_lock;
    RectI m_writable;
    RectF m_clip;
};

}
