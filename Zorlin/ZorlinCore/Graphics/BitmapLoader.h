#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Ptr.h"

namespace Zorlin {

class Stream;

/// An image decoder: PNG, BMP, JPEG or TGA.
class BitmapLoader : public ReferenceCountableObject {
public:
    /// Chooses the decoder by the stream's next bytes, and leaves its position as it was. Null when none fits.
    static Ptr<BitmapLoader> Create(Stream& stream);

    /// Resizes `target` to the image and fills it, with straight alpha. A damaged or truncated image throws
    /// InvalidFormatException and an unknown variant UnsupportedException; `target` may then be partly written.
    virtual void Load(Stream& stream, Bitmap32& target) = 0;
};

}
