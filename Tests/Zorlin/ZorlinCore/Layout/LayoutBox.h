/*
 * Keeps bounds, visibility and children in plain members, so that tests can run the layout
 * algorithms without real controls. Each box owns its children through pointers, so a reference
 * returned for a child stays valid while more are added.
 */
#pragma once

#include "ZorlinCore/Layout/TableLayout.h"

namespace Zorlin {

/// The least that can take part in a layout.
class LayoutBox : public LayoutElement {
public:
    explicit LayoutBox(SizeF size = {})
        : m_bounds(RectF::FromSize(size))
    {
    }

    // The cast holds because the algorithm was set one line earlier. The reference lasts until
    // another algorithm replaces it.
    LayoutAlgorithms::TableLayout& MakeTable(size_t columnCount)
    {
        SetAlgorithm(std::make_unique<LayoutAlgorithms::TableLayout>(columnCount));
        return static_cast<LayoutAlgorithms::TableLayout&>(*GetAlgorithm());
    }

    LayoutBox& AddChild(SizeF size = {}) { return *m_children.emplace_back(std::make_unique<LayoutBox>(size)); }

    LayoutBox& AddCell(SizeF size = {}, int columnSpan = 1)
    {
        LayoutBox& child = AddChild(size);
        // The attribute has to be there before the next line looks it up and writes through the
        // result.
        child.AddAttribute(std::make_unique<LayoutAlgorithms::TableCellAttribute>());
        child.FindTableCellAttribute()->columnSpan = columnSpan;
        return child;
    }

    // Hidden children are listed too, so leaving them out is up to the algorithm. The pointers
    // don't own anything.
    std::vector<LayoutElement*> GetLayoutChildren() const override
    {
        std::vector<LayoutElement*> children;
        for (const auto& child : m_children)
            children.push_back(child.get());
        return children;
    }

    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    void SetBounds(const RectF& bounds) override { m_bounds = bounds; }
    RectF GetBounds() const override { return m_bounds; }

private:
    RectF m_bounds;
    bool m_visible = true;
    std::vector<std::unique_ptr<LayoutBox>> m_children;
};

}
