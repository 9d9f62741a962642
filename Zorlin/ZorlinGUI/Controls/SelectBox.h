#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Controls/SelectBoxBase.h"
#include "ZorlinGUI/Controls/TextItem.h"

#include <limits>

namespace Zorlin::GUI {

/// For items that draw themselves, as TextItem does.
struct OwnItemVisual {
    static void CreateItemVisual(auto& item, SelectItemLayoutStatus& row) { item.CreateItemVisual(row); }

    static void UpdateItemVisual(auto& item, SelectBoxStyle style, const Ptr<const Font>& font,
        const SelectItemLayoutStatus& row, const SelectItemDrawStatus& box)
    {
        item.UpdateItemVisual(style, font, row, box);
    }
};

/// A list or a drop-down of items, held by Ptr or std::shared_ptr. `Visual` draws them, like OwnItemVisual.
template <typename T, template <typename> class Pointer = Ptr, typename Visual = OwnItemVisual>
class SelectBox : public SelectBoxBase {
public:
    using ItemPtr = Pointer<T>;
    using Predicate = std::function<bool(const ItemPtr&)>;
    using Score = std::function<float(const ItemPtr&)>;

    /// The item, the event relative to its row, the point in the box, and a flag that is true on entry.
    using ItemMouseEvent = Event<T*, MouseEventArg, Vector2, bool&>;

    explicit SelectBox(SelectBoxStyle style)
        : SelectBoxBase(style)
    {
    }

    ItemMouseEvent ItemMouseDown; ///< Clearing the flag keeps the selection from changing.
    ItemMouseEvent ItemMouseMove;
    ItemMouseEvent ItemMouseUp;
    ItemMouseEvent ItemClick;
    ItemMouseEvent ItemLeftColumnClick;
    Event<T*> ItemMouseEnter;
    Event<T*> ItemMouseLeave;
    Event<T*> ItemDragStart; ///< The pointer moves over the selected row with a button held; once for each press.

    const List<ItemPtr>& GetItems() const { return m_items; }

    /// Selects nothing. Throws InvalidArgumentException for null, and for an item that is in the box.
    void AddItem(ItemPtr item)
    {
        if (!item)
            ZORLIN_THROW(InvalidArgumentException("item is null"));
        if (m_items.Contains(item))
            ZORLIN_THROW(InvalidArgumentException("item is already contained"));
        SelectItemLayoutStatus row{.owner = this};
        Visual::CreateItemVisual(*item, row);
        m_items.Add(std::move(item));
        appendRow(std::move(row));
    }

    /// These two raise SelectionChanged when the selected item goes.
    void RemoveItem(ItemPtr item)
    {
        if (m_items.Contains(item))
            leaveRow(m_items.IndexOf(item));
        // A handler of ItemMouseLeave may have moved or removed the item.
        if (const int index = m_items.IndexOf(item); index != NoIndex) {
            m_items.RemoveAt(index);
            removeRows(index, 1);
        }
    }

    void RemoveAllItems()
    {
        leaveRow(NoIndex);
        const List<ItemPtr> removed = std::exchange(m_items, {});
        removeRows(0, removed.Count());
    }

    /// Shows the items that the predicate accepts, and hides the others.
    void SetItemFilter(const Predicate& isVisible)
    {
        for (int index = 0; index < m_items.Count(); ++index)
            setRowVisible(index, isVisible(m_items[index]));
        UpdateListLayout();
    }

    ItemPtr GetSelectedItem() const
    {
        const int index = GetSelectedIndex();
        return index == NoIndex ? nullptr : m_items[index];
    }

    /// What GetChosenIndex names, or null.
    ItemPtr GetChosenItem() const
    {
        const int index = GetChosenIndex();
        return index == NoIndex ? nullptr : m_items[index];
    }

    /// Null selects nothing. Throws InvalidArgumentException for an item that is not in the box.
    void SetSelectedItem(const ItemPtr& item)
    {
        if (item && !m_items.Contains(item))
            ZORLIN_THROW(InvalidArgumentException("item is not contained"));
        SetSelectedIndex(m_items.IndexOf(item));
    }

    /// The first match, or null.
    ItemPtr FindItem(const Predicate& matches) const
    {
        const auto found = std::ranges::find_if(m_items, matches);
        return found == m_items.end() ? nullptr : *found;
    }

    /// The first item with the smallest score. The largest float and NaN never win.
    int FindNearestItemIndex(const Score& score) const
    {
        int nearest = NoIndex;
        float smallest = std::numeric_limits<float>::max();
        for (int index = 0; index < m_items.Count(); ++index) {
            if (const float value = score(m_items[index]); value < smallest) {
                smallest = value;
                nearest = index;
            }
        }
        return nearest;
    }

    void SelectNearestItem(const Score& score) { SetSelectedIndex(FindNearestItemIndex(score)); }

private:
    bool raiseRowEvent(RowEvent kind, int index, const MouseEventArg& event) final
    {
        const ItemPtr item = m_items[index]; // A handler may remove it.
        const MouseEventArg inRow = WithPosition(event, event.Position() - GetRow(index).rect.Position());
        bool accept = true;
        const auto raise = [&](const ItemMouseEvent& handlers) { handlers(&*item, inRow, event.Position(), accept); };
        switch (kind) {
        case RowEvent::MouseDown:
            raise(ItemMouseDown);
            break;
        case RowEvent::MouseMove:
            raise(ItemMouseMove);
            break;
        case RowEvent::MouseUp:
            raise(ItemMouseUp);
            break;
        case RowEvent::Click:
            raise(ItemClick);
            break;
        case RowEvent::LeftColumnClick:
            raise(ItemLeftColumnClick);
            break;
        case RowEvent::MouseEnter:
            ItemMouseEnter(&*item);
            break;
        case RowEvent::MouseLeave:
            ItemMouseLeave(&*item);
            break;
        case RowEvent::DragStart:
            ItemDragStart(&*item);
            break;
        }
        return accept;
    }

    void updateRowVisual(int index, const SelectItemDrawStatus& status) final
    {
        Visual::UpdateItemVisual(*m_items[index], GetStyle(), font(), GetRow(index), status);
    }

    Ptr<SelectBoxBase> createPopupList() const final
    {
        auto list = MakePtr<SelectBox>(SelectBoxStyle::List);
        list->SetUpdating(true);
        for (int index = 0; index < m_items.Count(); ++index) {
            list->AddItem(m_items[index]);
            list->SetItemVisible(index, GetRow(index).visible);
        }
        list->SetUpdating(false);
        return list;
    }

    void takeSelectionOf(const SelectBoxBase& popupList) final
    {
        // The item may have left this box while the popup was open.
        const ItemPtr item = static_cast<const SelectBox&>(popupList).GetChosenItem();
        if (!item || m_items.Contains(item))
            SetSelectedItem(item);
    }

    List<ItemPtr> m_items;
};

}
