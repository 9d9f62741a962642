/*
 * Fills a two-column table layout on a panel held by plain pointer. Each Add call puts the
 * margins, span and alignment into a cell attribute, attaches that to the widget and then adds the
 * widget as the panel's next child, so the order of the calls is the order of the cells.
 */
#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"
#include "ZorlinCore/Layout/TableLayout.h"
#include "ZorlinCore/Layout/WidthScalableLayout.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

using namespace LayoutAlgorithms;

namespace {

constexpr int ColumnCount = 2;
constexpr float SectionBottomFactor = 1.5f;

}

LabelItemListLayoutSupport::LabelItemListLayoutSupport(Widget* panel)
    : m_panel(panel)
{
    if (!m_panel)
        return;
    auto table = std::make_unique<TableLayout>(ColumnCount);
    // The callback asks the virtual getter at layout time, when a derived class's override is in
    // place; a call made in this constructor would reach the base version. It captures this, so
    // this object must live as long as the layout can run.
    table->AddPreLayoutCallback([this] { m_panel->SetInnerMargin(GetOuterMargin()); });
    m_panel->SetAlgorithm(std::move(table));
}

Margin LabelItemListLayoutSupport::GetOuterMargin() const
{
    return CurrentStyle().LabelItemList.OuterMarign;
}

float LabelItemListLayoutSupport::GetItemMargin() const
{
    return CurrentStyle().LabelItemList.ItemMargin;
}

float LabelItemListLayoutSupport::GetRowMargin() const
{
    return CurrentStyle().LabelItemList.RowMargin;
}

Ptr<Label> LabelItemListLayoutSupport::AddLabelItem(StringRef text, Ptr<Widget> item)
{
    if (!m_panel)
        return nullptr;
    auto cell = std::make_unique<TableHeaderAttribute>();
    cell->margin = {GetLabelTopMargin(), 0, GetRowMargin(), GetLeftMargin()};
    // A top margin lines the label up with its control's text already, and centring as well would set it too low.
    cell->verticalAlignment = GetLabelTopMargin() > 0 ? VerticalAlignment::Top : VerticalAlignment::Center;
    cell->minimumWidth = GetLabelMinWidth();
    auto label = MakePtr<Label>(text);
    label->AddAttribute(std::move(cell));
    m_panel->AddChild(label);

    addCell(item, 1, {0, 0, GetRowMargin(), GetItemMargin()});
    return label;
}

void LabelItemListLayoutSupport::AddItem(Ptr<Widget> item)
{
    addCell(item, ColumnCount, {0, 0, GetRowMargin(), GetLeftMargin()});
}

void LabelItemListLayoutSupport::AddWideItem(Ptr<Widget> item)
{
    addCell(item, ColumnCount, {0, 0, GetRowMargin(), GetLeftMargin()}, HorizontalAlignment::Right);
}

void LabelItemListLayoutSupport::AddSectionItem(Ptr<Widget> item)
{
    if (!m_panel)
        return;
    // With a row margin of 10 a section gets 15 below it. The panel's first child gets nothing
    // above or at the left, a later one 10 above.
    Margin margin{.bottom = SectionBottomFactor * GetRowMargin()};
    if (m_panel->GetChildCount() > 0) {
        margin.top = GetRowMargin();
        margin.left = GetSectionLeftMargin();
    }
    addCell(item, ColumnCount, margin);
    // The item can be dereferenced here because addCell has already thrown for a null one.
    if (auto* scalable = dynamic_cast<WidthScalableLayout*>(item->GetAlgorithm()))
        scalable->SetFill(true);
}

void LabelItemListLayoutSupport::addCell(
    const Ptr<Widget>& item, int columnSpan, const Margin& margin, HorizontalAlignment alignment)
{
    if (!m_panel)
        return;
    if (!item)
        ZORLIN_THROW(InvalidArgumentException("child is null"));
    auto cell = std::make_unique<TableCellAttribute>();
    cell->columnSpan = columnSpan;
    cell->margin = margin;
    cell->horizontalAlignment = alignment;
    item->AddAttribute(std::move(cell));
    m_panel->AddChild(item);
}

}
