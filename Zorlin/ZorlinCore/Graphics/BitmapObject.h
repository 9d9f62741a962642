#pragma once

#include "ZorlinCore/Graphics/Bitmap.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Ptr.h"

namespace Zorlin {

enum class AlphaMode { Straight, Premultiplied };

/// A bitmap in the form in which one class of drawing context can draw it.
class BitmapObject : public ReferenceCountableObject {
public:
    struct UpdateParams {
        /// Holds for all levels from now on.
        AlphaMode alphaMode = AlphaMode::Straight;
        /// 0 is the main texture, n the copy that was halved n times.
        int level = 0;
    };

    virtual bool Update(Ptr<Bitmap> bitmap, UpdateParams params) = 0;

    /// Copies pixels into the main texture, without blending.
    virtual bool CopyBitmap(Ptr<Bitmap> srcBitmap, Vector2I position) = 0;

    /// Whether reduced copies are of any use to this object.
    virtual bool SupportsLevels() const = 0;
};

}
