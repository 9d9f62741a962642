#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapObject.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Zorlin {

class Graphics2D;

/// Packs small premultiplied bitmaps of one size into large pages, row by row. It only ever grows.
class BitmapObjectCache : public ReferenceCountableObject {
public:
    static constexpr SizeI PageSize{2048, 2048};

    struct Region {
        /// The page; null when the id is unknown.
        Ptr<BitmapObject> object;
        RectI cell;
    };

    explicit BitmapObjectCache(SizeI cellSize);

    SizeI GetCellSize() const { return m_cellSize; }

    /// Whether a cell is neither empty nor larger than a page. If not, Add throws InvalidOperationException.
    bool HasUsableCells() const;

    /// Throws InvalidArgumentException when `dataId` is present.
    bool Add(Graphics2D* graphics, std::uint32_t dataId, Ptr<Bitmap32> bitmap);
    Region Get(std::uint32_t dataId) const;

private:
    SizeI m_cellSize;
    std::vector<Ptr<BitmapObject>> m_pages;
    std::map<std::uint32_t, Region> m_entries;
};

}
