#pragma once

#include "ZorlinCore/Layout/TableCellAttribute.h"

#include <vector>

namespace Zorlin::LayoutAlgorithms {

/// A table's children sorted into rows, with the widths of its columns. It only measures, and changes no element.
class TableGrid {
public:
    struct Placement {
        LayoutElement* element;
        /// Relative to the top-left corner of the table's content.
        RectF bounds;
    };

    TableGrid(const LayoutElement& table, size_t columnCount);

    float GetWidth() const { return m_borders.back(); }
    float GetHeight() const;

    /// Where the children go when the last column stretches to `contentWidth`.
    std::vector<Placement> Place(float contentWidth) const;

private:
    struct Cell {
        LayoutElement* element;
        const TableCellAttribute* attribute;
        float preferredWidth;
        /// The columns that it spans; the end is exclusive.
        size_t firstColumn;
        size_t endColumn;
    };

    using Row = std::vector<Cell>;

    void addChild(LayoutElement& child);
    void calcTableColumnBorders();
    float heightOf(const Row& row) const;
    static RectF placeWithin(const Cell& cell, const RectF& space);

    size_t m_columnCount;
    std::vector<Row> m_rows;
    /// Entry n is the left edge of column n, and the last one the right edge of the table.
    std::vector<float> m_borders;
};

}
