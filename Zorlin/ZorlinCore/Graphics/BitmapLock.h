#pragma once

#include "ZorlinCore/Graphics/Bitmap.h"

#include <span>
#include <type_traits>

namespace Zorlin {

/// Holds a bitmap's lock for a scope and gives its pixels by row. Use it as BitmapReadLock or BitmapWriteLock.
template <typename PixelType>
class BitmapLock {
public:
    using BitmapType = std::conditional_t<std::is_const_v<PixelType>, const Bitmap, Bitmap>;

    explicit BitmapLock(BitmapType& bitmap)
        : m_bitmap(bitmap)
        , m_size(bitmap.GetSize())
        , m_bits(lock(bitmap))
    {
    }

    ~BitmapLock() { m_bitmap.Unlock(); }
    BitmapLock(const BitmapLock&) = delete;
    BitmapLock& operator=(const BitmapLock&) = delete;

    bool HasPixels() const { return m_bits.data != nullptr; }
    SizeI GetSize() const { return m_size; }

    /// Row 0 is the top one. `y` is not checked.
    std::span<PixelType> Row(int y) const
    {
        return {reinterpret_cast<PixelType*>(m_bits.data + y * m_bits.stride), static_cast<size_t>(m_size.width)};
    }

    /// All rows, which follow each other without gaps.
    std::span<PixelType> Pixels() const
    {
        return {reinterpret_cast<PixelType*>(m_bits.data), static_cast<size_t>(m_bits.byteCount) / sizeof(Pixel)};
    }

private:
    static Bitmap::LockedBits lock(const Bitmap& bitmap) { return bitmap.LockForRead(); }
    static Bitmap::LockedBits lock(Bitmap& bitmap) { return bitmap.LockForWrite(); }

    BitmapType& m_bitmap;
    SizeI m_size;
    Bitmap::LockedBits m_bits;
};

using BitmapReadLock = BitmapLock<const Pixel>;
using BitmapWriteLock = BitmapLock<Pixel>;

}
