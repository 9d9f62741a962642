/*
 * Keeps a column of rows and turns mouse, wheel and key input into a selection, either as a
 * scrolling list or as a one-row box that opens a popup. The selection is a flag in the rows
 * themselves, so its index is searched for and not stored. Changes of rows or size go through
 * UpdateListLayout, which places the scroll bar first and then the rows by the bar's value;
 * UpdateSkinElements later clips and shows the row figures. The popup holds a second list from
 * createPopupList, and takeSelectionOf brings its result back when it closes.
 */
#include "ZorlinGUI/Controls/SelectBoxBase.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Frames/PopupPanel.h"
#include "ZorlinGUI/Native/VirtualKey.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

constexpr float InitialWidth = 150;
constexpr float InitialListRows = 4;
constexpr float MaxPopupRows = 8;

/// Keeps the press that closed the popup from opening it again.
constexpr std::uint64_t ReopenGuardMs = 200;

}

class SelectBoxBase::PopupListPanel : public PopupPanel {
public:
    explicit PopupListPanel(const SelectBoxBase& owner)
        : m_list(owner.createPopupList())
    {
        SetName(String::Format("{}:Popup", owner.GetName()));
        m_list->SetName("list");
        m_list->SetRowHeight(owner.GetRowHeight());
        m_list->SetBoxRound(0);
        // Copied before the SelectionChanged handler below is attached, since that handler closes
        // the popup and would otherwise run for this first selection.
        m_list->SetSelectedIndex(owner.GetSelectedIndex());
        m_list->ScrollToSelectedItem();
        m_list->SelectionChanged += [this] { Close(); };
        // Both callbacks just close. What tells them apart is m_isMovedByKeys: Enter clears it and
        // Escape leaves it set, so GetChosenIndex answers with the highlighted row or with the one
        // the keys started from.
        m_list->SetOnChoice([this] { Close(); }, [this] { Close(); });
        SetClientSize({owner.GetWidth(), m_list->GetPopupHeight()});
        SetMainWidget(m_list);
    }

    /// Once the popup is the top modal frame, so that closing it gives the focus back to where it was.
    void TakeKeys() { m_list->Focus(); }

    const SelectBoxBase& GetList() const { return *m_list; }

private:
    Ptr<SelectBoxBase> m_list;
};

void SelectBoxBase::SetOnChoice(std::function<void()> choose, std::function<void()> dismiss)
{
    m_onDismiss = std::move(dismiss);
    // The key handler is attached only if no choice callback was set before, so replacing one
    // callback by another does not make each key act twice.
    if (!std::exchange(m_onChoice, std::move(choose)))
        KeyDown += [this](KeyEventArg& event) { onPopupKey(event); };
}

void SelectBoxBase::onPopupKey(KeyEventArg& event)
{
    // Keys with a modifier stay unhandled. The callback is tested too, because calling an empty
    // std::function throws.
    if (event.ctrl || event.alt || event.shift || !m_onChoice)
        return;
    switch (event.key) {
    case VirtualKey::Enter:
        event.handled = true;
        // Cleared before the callback, so that GetChosenIndex already gives the highlighted row if
        // it is read in there.
        m_isMovedByKeys = false;
        m_onChoice();
        break;
    case VirtualKey::Down:
    case VirtualKey::Up:
        event.handled = true;
        moveSelectionByKeys(event.key == VirtualKey::Down ? 1 : -1);
        break;
    case VirtualKey::Escape:
        if (m_onDismiss) {
            event.handled = true;
            m_onDismiss();
        }
        break;
    default:
        break;
    }
}

/// To the next visible row in the direction of `step` (1 or -1), stopping at either end. Without a selection, Down
/// starts at the first row and Up at the last.
void SelectBoxBase::moveSelectionByKeys(int step)
{
    const int selected = GetSelectedIndex();
    // With rows 0 to 4, row 3 hidden and row 2 selected, Down tries 3, skips it and lands on 4.
    // Another Down gives 5, which is no row, so nothing changes. In an empty list Down starts at 0
    // and Up at -1, and both end the same way.
    int index = selected == NoIndex ? (step > 0 ? 0 : m_rows.Count() - 1) : selected + step;
    while (m_rows.IsValidIndex(index) && !m_rows[index].visible)
        index += step;
    if (!m_rows.IsValidIndex(index))
        return;
    // Only the first key of a run records the start: going from 2 to 3 to 4 leaves 2 here.
    if (!m_isMovedByKeys)
        m_indexBeforeKeys = selected;
    m_isMovedByKeys = true;
    // The flags are written directly, because SetSelectedIndex would clear m_isMovedByKeys and
    // raise SelectionChanged, which closes a popup.
    for (int row = 0; row < m_rows.Count(); ++row)
        m_rows[row].selected = row == index;
    scrollIntoView(m_rows[index].rect);
    Redraw();
}

/// By as little as it takes, so that the rows move one at a time under the keys.
void SelectBoxBase::scrollIntoView(const RectF& row)
{
    // Row rectangles already include the scroll offset, so the distance to the edge is the change
    // needed. With the content area from 2 to 82 and a row from 82 to 102, the value grows by 20.
    if (row.y < m_contentRect.y)
        m_scrollBar->ScrollTo(m_scrollBar->GetValue() - (m_contentRect.y - row.y));
    else if (row.Bottom() > m_contentRect.Bottom())
        m_scrollBar->ScrollTo(m_scrollBar->GetValue() + (row.Bottom() - m_contentRect.Bottom()));
}

SelectBoxBase::SelectBoxBase(SelectBoxStyle style)
    : WidthScalableLayoutSupport(this)
    , m_style(style)
    , m_font(CurrentSkin().GetNormalFont())
    , m_rowHeight(CurrentStyle().SelectBox.DefaultItemHeight)
    , m_boxRound(CurrentStyle().SelectBox.DefaultBoxRound)
    , m_frameMargin(CurrentStyle().SelectBox.FrameMargin)
    , m_scrollBar(AddNewChild<ScrollBar>("scrollBar"))
{
    // Only the rows are placed again. UpdateListLayout would set the bar's range and value from
    // inside the bar's own event.
    m_scrollBar->ValueChanged += [this] {
        layoutItems();
        Redraw();
    };
    MouseDown += [this](const MouseEventArg& event) { pressRow(event); };
    MouseLeave += [this] { leaveRow(NoIndex); };
    SizeChanged += [this] { UpdateListLayout(); };

    // With rows of 20 and vertical margins of 4 in total, a list starts 84 high and a drop-down
    // 24.
    const float rows = style == SelectBoxStyle::List ? InitialListRows : 1;
    SetSize({InitialWidth, rows * m_rowHeight + m_frameMargin.Vertical()});
}

void SelectBoxBase::SetRowHeight(float height)
{
    m_rowHeight = height;
    UpdateListLayout();
}

void SelectBoxBase::SetBoxRound(float radius)
{
    m_boxRound = radius;
    Redraw();
}

void SelectBoxBase::appendRow(SelectItemLayoutStatus row)
{
    // During an update both calls below return at once, so many rows can be added for the price of
    // the single rebuild in SetUpdating(false).
    m_rows.Add(std::move(row));
    RebuildItemElements();
    UpdateListLayout();
}

void SelectBoxBase::removeRows(int start, int count)
{
    // Read before the erase, which takes the selected flag away together with its row.
    const int selected = GetSelectedIndex();
    // The range is not checked here: start and count must describe existing rows.
    m_rows.erase(m_rows.begin() + start, m_rows.begin() + start + count);
    // Removing rows 2 and 3 turns a hovered 5 into 3 and a hovered 3 into NoIndex, while 1 stays.
    // NoIndex is below any valid start and so is left alone. No MouseLeave is raised, as the row
    // is already gone.
    if (m_hoveredRow >= start)
        m_hoveredRow = m_hoveredRow >= start + count ? m_hoveredRow - count : NoIndex;
    if (m_indexBeforeKeys >= start)
        m_indexBeforeKeys = m_indexBeforeKeys >= start + count ? m_indexBeforeKeys - count : NoIndex;
    RebuildItemElements();
    UpdateListLayout();
    // A selected row that only shifts keeps its flag and raises nothing. The event comes last, so
    // that handlers find the remaining rows laid out.
    if (selected >= start && selected < start + count)
        SelectionChanged();
}

void SelectBoxBase::SetItemVisible(int index, bool visible)
{
    if (m_rows.IsValidIndex(index) && std::exchange(m_rows[index].visible, visible) != visible)
        UpdateListLayout();
}

int SelectBoxBase::GetSelectedIndex() const
{
    const auto selected = std::ranges::find_if(m_rows, &SelectItemLayoutStatus::selected);
    return selected == m_rows.end() ? NoIndex : static_cast<int>(selected - m_rows.begin());
}

void SelectBoxBase::SetSelectedIndex(int index)
{
    if (index >= m_rows.Count())
        ZORLIN_WARNING("index out of bounds");
    const int previous = GetSelectedIndex();
    // Done before the early return below: pressing the row that the keys already highlight makes
    // it the chosen one, though no event follows.
    m_isMovedByKeys = false;
    for (int row = 0; row < m_rows.Count(); ++row)
        m_rows[row].selected = row == index;
    // Compares what is selected now, not `index`, so an index without a row changes nothing when
    // nothing was selected.
    if (GetSelectedIndex() == previous)
        return;
    Redraw();
    SelectionChanged();
}

void SelectBoxBase::ScrollToSelectedItem()
{
    const int index = GetSelectedIndex();
    if (m_style != SelectBoxStyle::List || index == NoIndex || !m_rows[index].visible)
        return;
    const RectF row = m_rows[index].rect;
    const Margin margin = GetScrollMargin();
    // Unlike scrollIntoView, this brings the row to the top of the area. With the area from 2 to
    // 82, a value of 0 and a row at 122, it asks for 120.
    if (row.y < m_contentRect.y || row.Bottom() + margin.bottom > m_contentRect.Bottom())
        m_scrollBar->ScrollTo(m_scrollBar->GetValue() + row.y - m_contentRect.y - margin.top);
}

float SelectBoxBase::CalcHeight() const
{
    if (m_style == SelectBoxStyle::DropDown)
        return m_rowHeight;
    if (m_style != SelectBoxStyle::List)
        ZORLIN_NOT_IMPLEMENTED();
    return m_rowHeight * static_cast<float>(std::ranges::count_if(m_rows, &SelectItemLayoutStatus::visible));
}

float SelectBoxBase::GetPopupHeight() const
{
    // With rows of 20 and margins of 4, three visible rows give 64, and twelve give 164 instead of
    // 244.
    return std::min(CalcHeight(), MaxPopupRows * m_rowHeight) + m_frameMargin.Vertical();
}

void SelectBoxBase::SetUpdating(bool updating)
{
    // Stored first, because both calls below do nothing while it is set. It is a flag and not a
    // count, so in nested updates the inner `false` already ends the outer one.
    m_updating = updating;
    RebuildItemElements();
    UpdateListLayout();
}

void SelectBoxBase::UpdateListLayout()
{
    if (m_updating)
        return;
    m_contentRect = {m_frameMargin.left, m_frameMargin.top, GetWidth() - m_frameMargin.Horizontal(),
        GetHeight() - m_frameMargin.Vertical()};
    // Where a margin is 0, the rows and the scroll bar would cover the box's outline.
    if (!frameless)
        m_contentRect = RectF::Intersect(m_contentRect, GetClientRect().Inflated(-1));
    // Narrows m_contentRect through the reference, so it has to run before layoutItems, which
    // reads that rectangle and the bar's value.
    layoutScrollBar(m_contentRect);
    if (m_style == SelectBoxStyle::DropDown)
        m_contentRect.width -= m_rowHeight; // Room for the mark.
    layoutItems();
    Redraw();
}

void SelectBoxBase::layoutScrollBar(RectF& area)
{
    const float contentHeight = CalcHeight();
    const bool isList = m_style == SelectBoxStyle::List;
    const bool overflows = isList && contentHeight > area.height;
    const float barWidth = m_scrollBar->GetWidth();
    // A bar that is shown but disabled still takes its width from the rows.
    m_scrollBar->SetVisible(overflows || (isList && alwaysShowScrollBar));
    m_scrollBar->SetEnable(overflows);
    m_scrollBar->SetBounds({area.Right() - barWidth, area.y, barWidth, area.height});
    if (m_scrollBar->IsVisible())
        area.width -= barWidth;

    m_scrollBar->SetSmallChange(m_rowHeight);
    m_scrollBar->SetPageRange(area.height);
    m_scrollBar->SetMaximum(contentHeight);
    // layoutItems subtracts this value, so it must return to 0 once the rows fit, or they would
    // stay shifted upwards.
    m_scrollBar->ScrollTo(overflows ? m_scrollBar->GetValue() : 0);
}

void SelectBoxBase::layoutItems()
{
    const float indent = leftColumn ? CurrentStyle().SelectBox.ItemIndent : 0;
    const float top = m_contentRect.y - m_scrollBar->GetValue();
    RectF next{m_contentRect.x + indent, top, m_contentRect.width - indent, m_rowHeight};
    // All rows of a drop-down share one rectangle, as only the selected one shows. A hidden row of
    // a list keeps its former rectangle, so readers must check `visible` first, as isShown and
    // Inspect do.
    for (SelectItemLayoutStatus& row : m_rows) {
        if (m_style == SelectBoxStyle::DropDown) {
            row.rect = m_contentRect;
        } else if (row.visible) {
            row.rect = next;
            next.y += m_rowHeight;
        }
    }
}

void SelectBoxBase::RebuildItemElements()
{
    if (m_updating)
        return;
    m_itemArea->Clear();
    for (const SelectItemLayoutStatus& row : m_rows) {
        if (row.figure)
            m_itemArea->Add(row.figure);
    }
}

int SelectBoxBase::findRowAt(float y) const
{
    for (int index = 0; index < m_rows.Count(); ++index) {
        const SelectItemLayoutStatus& row = m_rows[index];
        // The lower edge belongs to the next row: with rows at 0 to 20 and 20 to 40, y = 20 hits
        // only the second. Since x is not looked at, the left column hits its row too.
        if (isShown(row) && y >= row.rect.y && y < row.rect.Bottom())
            return index;
    }
    return NoIndex;
}

bool SelectBoxBase::isShown(const SelectItemLayoutStatus& row) const
{
    if (m_style == SelectBoxStyle::DropDown)
        return row.selected;
    return row.visible && !RectF::Intersect(row.rect, GetClientRect()).IsEmpty();
}

void SelectBoxBase::pressRow(const MouseEventArg& event)
{
    if (!IsAnyButtonDown(event))
        return;
    // Set before the checks below, so that a drag can also start where the press itself may not
    // select.
    m_pressed = true;
    const int index = findRowAt(event.y);
    if (m_style == SelectBoxStyle::DropDown || selectionLocked || index == NoIndex)
        return;
    // Holding the Ptr keeps the pressed figure alive, so a new figure cannot appear at the same
    // address and pass the comparison below.
    const Ptr<GroupElement> pressedFigure = m_rows[index].figure;
    const bool accepted = raiseRowEvent(RowEvent::MouseDown, index, event);
    // A handler may have replaced the items.
    if (accepted && m_rows.IsValidIndex(index) && m_rows[index].figure == pressedFigure)
        SetSelectedIndex(index);
}

void SelectBoxBase::leaveRow(int index)
{
    if (m_hoveredRow == NoIndex || (index != NoIndex && index != m_hoveredRow))
        return;
    // Reset before the event, so that a handler that leads back here finds no hovered row and the
    // event is not raised twice.
    const int left = std::exchange(m_hoveredRow, NoIndex);
    m_rows[left].hovered = false;
    raiseRowEvent(RowEvent::MouseLeave, left, {});
}

void SelectBoxBase::hoverRowAt(Vector2 point)
{
    if (findRowAt(point.y) != m_hoveredRow)
        leaveRow(NoIndex);
    // Looked up again, because a MouseLeave handler may have changed the rows.
    if (const int index = findRowAt(point.y); index != NoIndex) {
        m_rows[index].hovered = true;
        m_rows[index].inLeftColumn = point.x < CurrentStyle().SelectBox.ItemIndent;
        if (std::exchange(m_hoveredRow, index) != index)
            raiseRowEvent(RowEvent::MouseEnter, index, {});
    }
    Redraw();
}

void SelectBoxBase::raiseOnHoveredRow(RowEvent kind, const MouseEventArg& event)
{
    if (m_hoveredRow != NoIndex)
        raiseRowEvent(kind, m_hoveredRow, event);
}

void SelectBoxBase::OnMouseMove(MouseEventArg& event)
{
    // Forgets a press whose release did not reach the box.
    m_pressed = m_pressed && IsAnyButtonDown(event);
    if (const int index = findRowAt(event.y); dragEnabled && m_pressed && index != NoIndex && m_rows[index].selected) {
        // One press starts one drag, and its release no longer counts as a choice.
        m_pressed = false;
        raiseRowEvent(RowEvent::DragStart, index, event);
        return;
    }
    hoverRowAt(event.Position());
    raiseOnHoveredRow(RowEvent::MouseMove, event);
    Widget::OnMouseMove(event);
}

void SelectBoxBase::OnMouseUp(MouseEventArg& event)
{
    // Taken before the events below, whose handlers may change which row is hovered.
    const bool wasPressedOnRow = std::exchange(m_pressed, false) && m_hoveredRow != NoIndex;
    raiseOnHoveredRow(RowEvent::MouseUp, event);
    raiseOnHoveredRow(RowEvent::Click, event);
    if (leftColumn && event.x < CurrentStyle().SelectBox.ItemIndent + m_frameMargin.left)
        raiseOnHoveredRow(RowEvent::LeftColumnClick, event);
    Widget::OnMouseUp(event);
    // Comes last, because in a popup the callback closes the panel that holds this list.
    if (wasPressedOnRow && m_onChoice) {
        m_isMovedByKeys = false;
        m_onChoice();
    }
}

void SelectBoxBase::OnMouseWheel(MouseWheelEventArg& event)
{
    m_scrollBar->ScrollByWheel(event);
    // Scrolling moves the rows under a resting pointer, so the hovered row has to be found anew.
    hoverRowAt(event.Position());
    event.handled = true;
    Widget::OnMouseWheel(event);
}

void SelectBoxBase::onClick(MouseEventArg event)
{
    // If the popup closed at 1000 ms, a click at 1150 is swallowed and one at 1250 opens it.
    if (m_style == SelectBoxStyle::DropDown && Timer::GetMilliseconds() - m_popupClosedAt > ReopenGuardMs)
        showPopup();
    Widget::onClick(event);
}

void SelectBoxBase::showPopup()
{
    // The callback holds a Ptr to the box, so the box still exists when the popup closes.
    const auto onClosed = [self = Ptr<SelectBoxBase>(this)](const Ptr<Widget>& closed, int) {
        self->m_popupClosedAt = Timer::GetMilliseconds();
        // Where the keys only moved the highlight, a press outside leaves the selection as it was.
        if (const auto popup = closed.As<PopupListPanel>())
            self->takeSelectionOf(popup->GetList());
    };
    const auto popup = MakePtr<PopupListPanel>(*this);
    popup->ShowPopup(this, {0, GetHeight()}, onClosed);
    popup->TakeKeys();
}

Property::Value SelectBoxBase::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["SelectedIndex"] = GetSelectedIndex();
    auto& rects = properties["RowRects"] = Property::Value::CreateArray();
    for (const SelectItemLayoutStatus& row : m_rows)
        rects.Append(row.visible ? row.rect : RectF{});
    return properties;
}

void SelectBoxBase::CreateSkinElements()
{
    GroupElement& figure = GetFigure();
    figure.Clear();
    const auto boxGroup = figure.AddNew<GroupElement>();
    // The item area is put back as it was, so the row figures in it survive a new skin, while the
    // box and mark groups are made afresh.
    figure.Add(m_itemArea);
    m_markGroup = figure.AddNew<GroupElement>();
    CurrentSkin().CreateSelectBoxSkin(*this, *boxGroup, *m_markGroup);
    // The options are plain members, and are in place by now.
    UpdateListLayout();
}

void SelectBoxBase::UpdateSkinElements()
{
    // There is no mark group before CreateSkinElements has run, and during an update the rows may
    // not be laid out yet.
    if (!m_markGroup || m_updating)
        return;
    const SelectItemDrawStatus status{
        .enabled = IsEnable(),
        .visible = IsVisible(),
        .hovered = IsHovered(),
        .leftColumn = leftColumn,
        .scrollBarVisible = m_scrollBar->IsVisible(),
        .scrollBarWidth = m_scrollBar->GetWidth(),
        .frameMargin = m_frameMargin,
    };
    // Cuts off rows that stand partly outside, which isShown lets through.
    m_itemArea->SetClip(m_contentRect);
    for (int index = 0; index < m_rows.Count(); ++index)
        updateRowFigure(index, status);

    const bool isDropDown = m_style == SelectBoxStyle::DropDown;
    // For a drop-down, the content's right edge is where UpdateListLayout cut off the room for the
    // mark.
    CurrentSkin().UpdateSelectBoxSkin(*this, *m_markGroup, status,
        {
            .markLeft = m_contentRect.Right(),
            .cornerRadius = m_boxRound,
            .showMark = isDropDown,
            .frameless = frameless,
            .text = !isDropDown && m_rows.IsEmpty() ? StringRef(placeholderText) : StringRef(),
        });
}

void SelectBoxBase::updateRowFigure(int index, const SelectItemDrawStatus& status)
{
    SelectItemLayoutStatus& row = m_rows[index];
    if (!row.figure)
        return;
    row.figure->SetVisible(isShown(row));
    if (!isShown(row))
        return;
    row.enabled = status.enabled;
    // Starts at 0 instead of the row's x, so that the left column is inside the clip.
    row.figure->SetClip({0, row.rect.y, GetWidth(), row.rect.height});
    updateRowVisual(index, status);
}

}
