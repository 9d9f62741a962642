#pragma once

#include "ZorlinCore/Graphics/Bitmap.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Text/String.h"

#include <vector>

namespace Zorlin {

/// A bitmap in memory. Every operation on the pixels throws InvalidOperationException while it is locked.
class Bitmap32 : public Bitmap {
public:
    static constexpr Pixel OpaqueBlack{0, 0, 0, 255};

    /// A negative width or height becomes 0.
    explicit Bitmap32(SizeI size = {}, Pixel fill = OpaqueBlack);

    SizeI GetSize() const override { return m_size; }
    LockedBits LockForRead() const override;
    LockedBits LockForWrite() override { return LockForRead(); }
    void Unlock() const override { m_locked = false; }
    bool IsLocked() const { return m_locked; }

    /// A label for the owner's use, such as the file that the picture came from.
    const String& GetName() const { return m_name; }
    void SetName(String name) { m_name = std::move(name); }

    /// Cuts the flat sequence of pixels or extends it with opaque black; rows are not rearranged.
    void Resize(SizeI size);
    void Fill(Pixel pixel);
    void FlipVertical();
    void PremultiplyAlpha();

    /// Averages blocks of 2 x 2 pixels. An odd last column or row is dropped.
    Ptr<Bitmap32> CreateHalfSize() const;

    /// Copies `source` to `position`, clipped and without blending. False when either bitmap has no pixels.
    bool CopyBitmap(const Bitmap& source, Vector2I position);

private:
    void resize(SizeI size, Pixel fill);

    SizeI m_size;
    std::vector<Pixel> m_pixels;
    String m_name;
    mutable bool m_locked = false;
};

}
