#include "ZorlinCore/Graphics/BitmapObjectCache.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

namespace {

// A page ends with the row that reaches this many cells. A full one would cost each window 16 MB for each font size.
constexpr int EnoughCellsPerPage = 256;

Ptr<BitmapObject> createPage(Graphics2D& graphics, SizeI size)
{
    // A bitmap object may draw straight from the bitmap that it is given, so each page needs its own.
    auto page = graphics.CreateBitmapObject();
    page->Update(MakePtr<Bitmap32>(size, Pixel{}), {AlphaMode::Premultiplied, 0});
    return page;
}

}

BitmapObjectCache::BitmapObjectCache(SizeI cellSize)
    : m_cellSize(cellSize)
{
}

bool BitmapObjectCache::HasUsableCells() const
{
    return !m_cellSize.IsEmpty() && m_cellSize.width <= PageSize.width && m_cellSize.height <= PageSize.height;
}

bool BitmapObjectCache::Add(Graphics2D* graphics, std::uint32_t dataId, Ptr<Bitmap32> bitmap)
{
    if (!graphics)
        throw InvalidArgumentException("graphics is null");
    if (m_entries.contains(dataId))
        throw InvalidArgumentException("dataId is already added");
    if (!HasUsableCells())
        throw InvalidOperationException("cell size does not fit a page");

    const int columns = PageSize.width / m_cellSize.width;
    const int rows = std::min(PageSize.height / m_cellSize.height, (EnoughCellsPerPage + columns - 1) / columns);
    const size_t cellsPerPage = columns * rows;
    const size_t page = m_entries.size() / cellsPerPage;
    if (page == m_pages.size())
        m_pages.push_back(createPage(*graphics, {PageSize.width, rows * m_cellSize.height}));

    const auto index = static_cast<int>(m_entries.size() % cellsPerPage);
    const RectI cell{
        index % columns * m_cellSize.width, index / columns * m_cellSize.height, m_cellSize.width, m_cellSize.height};
    m_pages[page]->CopyBitmap(bitmap, cell.Position());
    m_entries.emplace(dataId, Region{m_pages[page], cell});
    return true;
}

BitmapObjectCache::Region BitmapObjectCache::Get(std::uint32_t dataId) const
{
    const auto entry = m_entries.find(dataId);
    return entry == m_entries.end() ? Region{} : entry->second;
}

}
