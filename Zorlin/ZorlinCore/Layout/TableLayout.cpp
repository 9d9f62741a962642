#include "ZorlinCore/Layout/TableLayout.h"

#include "ZorlinCore/Layout/TableGrid.h"

#include <algorithm>

namespace Zorlin::LayoutAlgorithms {

void TableLayout::AddPreLayoutCallback(std::function<void()> callback)
{
    m_preLayoutCallbacks.push_back(std::move(callback));
}

TableGrid TableLayout::buildGrid(const LayoutElement& element) const
{
    for (const auto& callback : m_preLayoutCallbacks)
        callback();
    return {element.GetLayoutChildren(), m_columnCount};
}

float TableLayout::GetPreferredWidth(const LayoutElement* element) const
{
    if (!element)
        return 0;
    return MeasurePass().Remember(m_width, [&] {
        const float content = buildGrid(*element).GetWidth();
        return std::max(element->GetMinimumWidth(), element->GetInnerMargin().Horizontal() + content);
    });
}

float TableLayout::GetPreferredHeight(const LayoutElement* element, float) const
{
    if (!element)
        return 0;
    return MeasurePass().Remember(m_height, [&] {
        const float content = buildGrid(*element).GetHeight();
        return element->GetInnerMargin().Vertical() + content;
    });
}

void TableLayout::Layout(LayoutElement* element)
{
    if (!element)
        return;

    // New bounds can change what a child measures, so all measuring is over before the first child moves.
    std::vector<TableGrid::Placement> placements;
    MeasurePass::ForgetAll();
    {
        const MeasurePass pass;
        const TableGrid grid = buildGrid(*element);
        placements = grid.Place(element->GetBounds().width - element->GetInnerMargin().Horizontal());
    }

    const Vector2 origin{element->GetInnerMargin().left, element->GetInnerMargin().top};
    for (const auto& [child, bounds] : placements) {
        child->SetBounds(bounds.Translated(origin));
        child->Layout();
    }
    MeasurePass::ForgetAll();
}

}
