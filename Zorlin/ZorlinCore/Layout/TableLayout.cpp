#include "ZorlinCore/Layout/TableLayout.h"

#include "ZorlinCore/Layout/TableGrid.h"

#include <algorithm>

namespace Zorlin::LayoutAlgorithms {

void TableLayout::AddPreLayoutCallback(std::function<void()> callback)
{
    m_preLayoutCallbacks.push_back(std::move(callback));
}

std::shared_ptr<const TableGrid> TableLayout::gridOf(const LayoutElement& element, const MeasurePass& pass) const
{
    return pass.Remember(m_grid, [&] {
        for (const auto& callback : m_preLayoutCallbacks)
            callback();
        return std::make_shared<const TableGrid>(element, m_columnCount);
    });
}

float TableLayout::GetPreferredWidth(const LayoutElement* element) const
{
    if (!element)
        return 0;
    const MeasurePass pass;
    const float content = gridOf(*element, pass)->GetWidth();
    return std::max(element->GetMinimumWidth(), element->GetInnerMargin().Horizontal() + content);
}

float TableLayout::GetPreferredHeight(const LayoutElement* element, float) const
{
    if (!element)
        return 0;
    const MeasurePass pass;
    const float content = pass.Remember(m_height, [&] { return gridOf(*element, pass)->GetHeight(); });
    return element->GetInnerMargin().Vertical() + content;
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
        const auto grid = gridOf(*element, pass);
        placements = grid->Place(element->GetBounds().width - element->GetInnerMargin().Horizontal());
    }

    const Vector2 origin{element->GetInnerMargin().left, element->GetInnerMargin().top};
    for (const auto& [child, bounds] : placements) {
        child->SetBounds(bounds.Translated(origin));
        child->Layout();
    }
    MeasurePass::ForgetAll();
}

}
