/*
 * Keeps a bitmap, its mipmaps and its device copies in step. Changes only mark the copies stale;
 * GetBitmapObject uploads when a context next asks, so several changes between two draws cost one
 * upload.
 */
#include "ZorlinCore/Graphics/DrawableBitmap.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

DrawableBitmap::DrawableBitmap(Ptr<Bitmap32> bitmap, int mipmapCount)
    : m_bitmap(std::move(bitmap))
    , m_mipmapCount(mipmapCount)
{
    UpdateMipmaps();
}

void DrawableBitmap::SetBitmap(Ptr<Bitmap32> bitmap)
{
    // Pointers are compared, not pixels, so setting the same bitmap again after editing it
    // refreshes nothing.
    if (bitmap == m_bitmap)
        return;
    m_bitmap = std::move(bitmap);
    UpdateMipmaps();
    Invalidate();
}

void DrawableBitmap::UpdateMipmaps()
{
    m_mipmaps.clear();
    // With a count of 2, a 64 x 64 bitmap gets levels of 32 x 32 and 16 x 16. Without a bitmap the
    // list stays empty.
    while (m_bitmap && std::ssize(m_mipmaps) < m_mipmapCount)
        m_mipmaps.push_back((m_mipmaps.empty() ? m_bitmap : m_mipmaps.back())->CreateHalfSize());
}

void DrawableBitmap::Invalidate()
{
    for (auto& [typeName, copy] : m_deviceCopies)
        copy.stale = true;
}

bool DrawableBitmap::HasStaleCopy() const
{
    return std::ranges::any_of(m_deviceCopies, [](const auto& entry) { return entry.second.stale; });
}

bool DrawableBitmap::IsChanged(const Graphics2D* graphics) const
{
    if (!graphics)
        ZORLIN_THROW(InvalidArgumentException("graphics is null"));
    const auto entry = m_deviceCopies.find(graphics->GetTypeName());
    return entry == m_deviceCopies.end() || entry->second.stale;
}

Ptr<BitmapObject> DrawableBitmap::GetBitmapObject(Graphics2D* graphics)
{
    if (!graphics)
        ZORLIN_THROW(InvalidArgumentException("graphics is null"));
    if (!m_bitmap) {
        m_deviceCopies.clear();
        ZORLIN_THROW(InvalidOperationException("bitmap is null"));
    }

    const char* typeName = graphics->GetTypeName();
    // A new entry starts out stale, so it is filled below. If no object can be created, the entry
    // stays empty and the next call tries again.
    DeviceCopy& copy = m_deviceCopies[typeName];
    if (!copy.object)
        copy.object = graphics->CreateBitmapObject();
    if (!copy.object)
        ZORLIN_THROW(InvalidOperationException(String::Format("failed to create bitmap object for {}", typeName)));

    if (copy.stale) {
        upload(*copy.object);
        // Cleared only after the upload, so one that throws is repeated.
        copy.stale = false;
    }
    return copy.object;
}

void DrawableBitmap::upload(BitmapObject& object) const
{
    int level = 0;
    object.Update(m_bitmap, {AlphaMode::Premultiplied, level});
    if (!object.SupportsLevels())
        return;
    for (const auto& mipmap : m_mipmaps)
        object.Update(mipmap, {AlphaMode::Premultiplied, ++level});
}

}
