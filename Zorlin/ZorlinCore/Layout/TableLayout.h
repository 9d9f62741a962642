#pragma once

#include "ZorlinCore/Layout/LayoutElement.h"
#include "ZorlinCore/Layout/MeasurePass.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"

#include <functional>
#include <memory>
#include <vector>

namespace Zorlin::LayoutAlgorithms {

class TableGrid;

/// Puts the visible children into rows of cells. Each column is as wide as its content needs, and the last one
/// stretches. A child without a TableCellAttribute, or with a span that does not fit its row, throws
/// InvalidOperationException.
class TableLayout : public LayoutElement::Algorithm {
public:
    explicit TableLayout(size_t columnCount = 1)
        : m_columnCount(columnCount)
    {
    }

    size_t GetColumnCount() const { return m_columnCount; }
    void SetColumnCount(size_t count) { m_columnCount = count; }

    /// The callbacks run, in order, before the table is measured or laid out.
    void AddPreLayoutCallback(std::function<void()> callback);

    float GetRequestedWidth(const LayoutElement*) const override { return LayoutElement::FillWidth; }
    float GetPreferredWidth(const LayoutElement* element) const override;
    float GetPreferredHeight(const LayoutElement* element, float width) const override;
    void Layout(LayoutElement* element) override;

private:
    std::shared_ptr<const TableGrid> gridOf(const LayoutElement& element, const MeasurePass& pass) const;

    size_t m_columnCount;
    std::vector<std::function<void()>> m_preLayoutCallbacks;
    mutable MeasurePass::Memo<std::shared_ptr<const TableGrid>> m_grid;
    mutable MeasurePass::Memo<float> m_height;
};

}
