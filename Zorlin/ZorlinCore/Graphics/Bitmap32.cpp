/*
 * Keeps an image as one packed array of pixels, row after row from the top, and fills, flips,
 * halves and copies it. Those operations reach the pixels through scoped locks, so they fail while
 * the bitmap is already locked. The public resize takes no lock but refuses to run under one,
 * because it may move the array that a lock has handed out.
 */
#include "ZorlinCore/Graphics/Bitmap32.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <algorithm>

namespace Zorlin {

namespace {

Pixel average(Pixel p, Pixel q, Pixel r, Pixel s)
{
    const auto mean = [&](std::uint8_t Pixel::*channel) {
        // The sum is an int and reaches at most 1020, so it cannot overflow; the mean is rounded
        // down.
        return static_cast<std::uint8_t>((p.*channel + q.*channel + r.*channel + s.*channel) / 4);
    };
    return {mean(&Pixel::b), mean(&Pixel::g), mean(&Pixel::r), mean(&Pixel::a)};
}

}

Bitmap32::Bitmap32(SizeI size, Pixel fill)
{
    resize(size, fill);
}

Bitmap::LockedBits Bitmap32::LockForRead() const
{
    if (m_locked)
        throw InvalidOperationException("already locked");
    if (m_pixels.empty())
        return {};

    m_locked = true;
    constexpr std::int64_t bytesPerPixel = sizeof(Pixel);
    // Both locks hand out the same record; only LockForWrite entitles to write through it.
    auto* data = reinterpret_cast<std::uint8_t*>(const_cast<Pixel*>(m_pixels.data()));
    return {data, bytesPerPixel, std::ssize(m_pixels) * bytesPerPixel, m_size.width * bytesPerPixel};
}

void Bitmap32::Resize(SizeI size)
{
    if (m_locked)
        throw InvalidOperationException("bitmap is locked");
    resize(size, OpaqueBlack);
}

void Bitmap32::resize(SizeI size, Pixel fill)
{
    size = {std::max(size.width, 0), std::max(size.height, 0)};
    // Multiplied as size_t, because 46341 squared already exceeds a 32-bit int.
    const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    m_pixels.reserve(count);
    m_pixels.resize(count, fill);
    m_pixels.shrink_to_fit();
    // Set last, so that a failed allocation leaves the old size with the old pixels.
    m_size = size;
}

void Bitmap32::Fill(Pixel pixel)
{
    const BitmapWriteLock lock(*this);
    std::ranges::fill(lock.Pixels(), pixel);
}

void Bitmap32::FlipVertical()
{
    const BitmapWriteLock lock(*this);
    // Of five rows, 0 and 4, then 1 and 3 change places, and the middle one stays.
    for (int top = 0, bottom = m_size.height - 1; top < bottom; ++top, --bottom)
        std::ranges::swap_ranges(lock.Row(top), lock.Row(bottom));
}

void Bitmap32::PremultiplyAlpha()
{
    const BitmapWriteLock lock(*this);
    for (Pixel& pixel : lock.Pixels())
        pixel = pixel.Premultiplied();
}

Ptr<Bitmap32> Bitmap32::CreateHalfSize() const
{
    const BitmapReadLock source(*this);
    // Rounds down, so that row 2 * y + 1 and column 2 * x + 1 exist: 5 by 3 becomes 2 by 1, and an
    // odd last row or column is left out.
    auto half = MakePtr<Bitmap32>(SizeI{m_size.width / 2, m_size.height / 2});
    const BitmapWriteLock target(*half);
    for (int y = 0; y < half->m_size.height; ++y) {
        const auto upper = source.Row(2 * y);
        const auto lower = source.Row(2 * y + 1);
        const auto row = target.Row(y);
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = average(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
    }
    return half;
}

bool Bitmap32::CopyBitmap(const Bitmap& source, Vector2I position)
{
    const BitmapWriteLock to(*this);
    const BitmapReadLock from(source);
    if (!to.HasPixels() || !from.HasPixels())
        return false;

    // 64 bits, so that no position can overflow.
    using Area = BasicRectangle<std::int64_t>;
    const Area placed{position.x, position.y, from.GetSize().width, from.GetSize().height};
    const RectI area = Area::Intersect(placed, {0, 0, m_size.width, m_size.height}).As<int>();
    // The area is in this bitmap's coordinates, and taking off the position gives the source's:
    // placed at x = -2, a source 5 wide lands in columns 0 to 2, read from its column 2 on.
    for (int y = area.y; y < area.Bottom(); ++y)
        std::ranges::copy(from.Row(y - position.y).subspan(area.x - position.x, area.width), &to.Row(y)[area.x]);
    return true;
}

}
