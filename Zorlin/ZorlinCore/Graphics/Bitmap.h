#pragma once

#include "ZorlinCore/Graphics/Pixel.h"
#include "ZorlinCore/Graphics/Size.h"
#include "ZorlinCore/Ptr.h"

#include <cstdint>

namespace Zorlin {

/// An image whose pixels are reached through a lock. The lock guards against nested use, not against other threads;
/// BitmapLock.h has the scoped form.
class Bitmap : public ReferenceCountableObject {
public:
    /// All zero when there is nothing to read or write.
    struct LockedBits {
        /// The first byte of the top row.
        std::uint8_t* data = nullptr;
        std::int64_t bytesPerPixel = 0;
        std::int64_t byteCount = 0;
        /// Bytes from one row to the next.
        std::int64_t stride = 0;
    };

    virtual SizeI GetSize() const = 0;

    /// Both throw InvalidOperationException when the bitmap is locked. A bitmap without pixels stays unlocked.
    virtual LockedBits LockForRead() const = 0;
    virtual LockedBits LockForWrite() = 0;
    virtual void Unlock() const = 0;
};

}
