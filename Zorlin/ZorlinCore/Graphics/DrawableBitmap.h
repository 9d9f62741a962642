#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapObject.h"

#include <map>
#include <string_view>
#include <vector>

namespace Zorlin {

class Graphics2D;

/// A premultiplied bitmap with its reduced copies, and one device copy for each class of drawing context.
/// After changing the pixels in place, call UpdateMipmaps and Invalidate.
class DrawableBitmap : public ReferenceCountableObject {
public:
    explicit DrawableBitmap(Ptr<Bitmap32> bitmap = {}, int mipmapCount = 0);

    const Ptr<Bitmap32>& GetBitmap() const { return m_bitmap; }
    void SetBitmap(Ptr<Bitmap32> bitmap);

    /// 0 x 0 without a bitmap.
    SizeI GetSize() const { return m_bitmap ? m_bitmap->GetSize() : SizeI{}; }

    /// Each is half the size of the one before.
    const std::vector<Ptr<Bitmap32>>& GetMipmaps() const { return m_mipmaps; }
    void UpdateMipmaps();

    /// Marks every device copy stale.
    void Invalidate();
    bool HasStaleCopy() const;

    /// Whether the copy for this class of context is missing or stale.
    bool IsChanged(const Graphics2D* graphics) const;

    /// The up-to-date copy for this class of context. Throws InvalidOperationException without a bitmap.
    Ptr<BitmapObject> GetBitmapObject(Graphics2D* graphics);

private:
    struct DeviceCopy {
        Ptr<BitmapObject> object;
        bool stale = true;
    };

    void upload(BitmapObject& object) const;

    Ptr<Bitmap32> m_bitmap;
    int m_mipmapCount;
    std::vector<Ptr<Bitmap32>> m_mipmaps;
    /// By the context's type name.
    std::map<std::string_view, DeviceCopy> m_deviceCopies;
};

}
