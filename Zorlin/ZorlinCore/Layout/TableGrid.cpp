#include "ZorlinCore/Layout/TableGrid.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>

namespace Zorlin::LayoutAlgorithms {

TableGrid::TableGrid(const LayoutElement& table, size_t columnCount)
    : m_columnCount(columnCount)
{
    for (LayoutElement* child : table.GetLayoutChildren()) {
        if (child->IsVisible())
            addChild(*child);
    }
    for (Row& row : m_rows) {
        for (Cell& cell : row)
            cell.preferredWidth = cell.element->GetPreferredWidth();
    }
    calcTableColumnBorders();
}

void TableGrid::addChild(LayoutElement& child)
{
    const TableCellAttribute* attribute = child.FindTableCellAttribute();
    if (!attribute)
        throw InvalidOperationException("Table cells need TableCellAttribute");
    if (attribute->columnSpan <= 0)
        return;

    if (m_rows.empty() || m_rows.back().back().endColumn == m_columnCount)
        m_rows.emplace_back().reserve(m_columnCount);
    Row& row = m_rows.back();
    const size_t firstColumn = row.empty() ? 0 : row.back().endColumn;
    const size_t endColumn = firstColumn + attribute->columnSpan;
    if (endColumn > m_columnCount)
        throw InvalidOperationException("ColSpan is too large");
    row.push_back({&child, attribute, 0, firstColumn, endColumn});
}

void TableGrid::calcTableColumnBorders()
{
    m_borders.assign(m_columnCount + 1, 0);
    for (size_t end = 1; end <= m_columnCount; ++end) {
        float& border = m_borders[end];
        for (const Row& row : m_rows) {
            // A position that a row leaves empty counts as a cell without width.
            if (row.back().endColumn < end)
                border = std::max(border, m_borders[end - 1]);

            const auto cell = std::ranges::find(row, end, &Cell::endColumn);
            if (cell == row.end())
                continue;
            const float content = std::max(cell->attribute->minimumWidth, cell->preferredWidth);
            border = std::max(border, m_borders[cell->firstColumn] + cell->attribute->margin.Horizontal() + content);
        }
    }
}

float TableGrid::heightOf(const Row& row) const
{
    float height = 0;
    for (const Cell& cell : row) {
        const float preferred
            = cell.element->GetPreferredHeight(m_borders[cell.endColumn] - m_borders[cell.firstColumn]);
        height
            = std::max(height, cell.attribute->margin.Vertical() + std::max(cell.attribute->minimumHeight, preferred));
    }
    return height;
}

float TableGrid::GetHeight() const
{
    float height = 0;
    for (const Row& row : m_rows)
        height += heightOf(row);
    return height;
}

std::vector<TableGrid::Placement> TableGrid::Place(float contentWidth) const
{
    std::vector<Placement> placements;
    float top = 0;
    for (const Row& row : m_rows) {
        const float height = heightOf(row);
        for (const Cell& cell : row) {
            const float left = m_borders[cell.firstColumn];
            const float right = cell.endColumn == m_columnCount ? contentWidth : m_borders[cell.endColumn];
            placements.push_back({cell.element, placeWithin(cell, {left, top, right - left, height})});
        }
        top += height;
    }
    return placements;
}

RectF TableGrid::placeWithin(const Cell& cell, const RectF& space)
{
    const TableCellAttribute& attribute = *cell.attribute;
    const SizeF available{space.width - attribute.margin.Horizontal(), space.height - attribute.margin.Vertical()};
    const float requested = cell.element->GetRequestedWidth();
    const float offered = requested > 0 ? std::min(requested, available.width) : available.width;
    const float width = std::max(offered, cell.preferredWidth);
    const float height = cell.element->GetPreferredHeight(width);
    return {space.x + attribute.margin.left + AlignmentOffset(attribute.horizontalAlignment, available.width - width),
        space.y + attribute.margin.top + AlignmentOffset(attribute.verticalAlignment, available.height - height), width,
        height};
}

}
