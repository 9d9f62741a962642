#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Controls/SelectItemStatus.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Zorlin::GUI {

/// All of a SelectBox that does not depend on the type of its items: rows, layout, selection, pointer and popup.
class SelectBoxBase : public Widget, public WidthScalableLayoutSupport {
public:
    static constexpr int NoIndex = -1;

    Event<> SelectionChanged;

    // Options, to be set before the box is shown.
    String placeholderText; ///< Shown by a list without items.
    bool selectionLocked = false; ///< Presses never change the selection.
    bool dragEnabled = false; ///< Raise ItemDragStart.
    bool leftColumn = false; ///< The rows are indented by a column that raises ItemLeftColumnClick.
    bool frameless = false;
    bool alwaysShowScrollBar = false; ///< While the rows fit, the bar is disabled instead of hidden.

    SelectBoxStyle GetStyle() const { return m_style; }
    float GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(float height);
    void SetBoxRound(float radius);
    const Ptr<ScrollBar>& GetScrollBar() const { return m_scrollBar; }

    int GetItemCount() const { return m_rows.Count(); }
    const SelectItemLayoutStatus& GetRow(int index) const { return m_rows.at(index); }

    /// A hidden row takes no space. An index without a row is ignored.
    void SetItemVisible(int index, bool visible);

    int GetSelectedIndex() const;

    /// An index without a row selects nothing; one that is too large also logs a warning.
    void SetSelectedIndex(int index);
    void ScrollToSelectedItem();

    /// For a list in a popup, which closes on a choice: `choose` is called for a press and release on a row, though
    /// the row was chosen already and the selection does not change, and for Return while the list has the keys.
    /// Down and Up then move the selection, which is the list's highlight, without raising SelectionChanged, and
    /// Escape calls `dismiss`: a choice is a press or Return, never a key that only moves.
    void SetOnChoice(std::function<void()> choose, std::function<void()> dismiss = {});

    /// The selection, but for where only Down and Up have moved it since: there, the row that they started from.
    int GetChosenIndex() const { return m_isMovedByKeys ? m_indexBeforeKeys : GetSelectedIndex(); }

    /// The space kept above and below a row that is scrolled into view.
    virtual Margin GetScrollMargin() const { return {}; }

    /// The height of the visible rows, or of one row in a drop-down.
    float CalcHeight() const;

    /// The height of a popup that holds this list: that of its visible rows, but of no more than eight.
    float GetPopupHeight() const;

    /// While it is on, changes of the items do not lay the list out. Switching it off catches up.
    void SetUpdating(bool updating);
    void UpdateListLayout();
    void RebuildItemElements();

    /// Adds "SelectedIndex" and "RowRects", in which a hidden row has an empty rectangle.
    Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;
    void OnMouseMove(MouseEventArg& event) override;
    void OnMouseUp(MouseEventArg& event) override;
    void OnMouseWheel(MouseWheelEventArg& event) override;

protected:
    enum class RowEvent { MouseDown, MouseMove, MouseUp, MouseEnter, MouseLeave, Click, LeftColumnClick, DragStart };

    explicit SelectBoxBase(SelectBoxStyle style);

    void onClick(MouseEventArg event) override;

    const Ptr<const Font>& font() const { return m_font; }
    void setRowVisible(int index, bool visible) { m_rows[index].visible = visible; }
    void appendRow(SelectItemLayoutStatus row);

    /// Tells the hovered row's item that the pointer has left it, when it is that row or NoIndex stands for any.
    void leaveRow(int index);

    /// For the rows whose items have just been removed.
    void removeRows(int start, int count);

    /// `event` is in the box's coordinates. False when a handler refused it.
    virtual bool raiseRowEvent(RowEvent kind, int index, const MouseEventArg& event) = 0;
    virtual void updateRowVisual(int index, const SelectItemDrawStatus& status) = 0;

    /// A list of the same items, and the way back from its selection.
    virtual Ptr<SelectBoxBase> createPopupList() const = 0;
    virtual void takeSelectionOf(const SelectBoxBase& popupList) = 0;

private:
    class PopupListPanel;

    void layoutScrollBar(RectF& area);
    void layoutItems();
    bool isShown(const SelectItemLayoutStatus& row) const;
    void updateRowFigure(int index, const SelectItemDrawStatus& status);
    int findRowAt(float y) const;
    void pressRow(const MouseEventArg& event);
    void hoverRowAt(Vector2 point);
    void raiseOnHoveredRow(RowEvent kind, const MouseEventArg& event);
    void showPopup();
    void onPopupKey(KeyEventArg& event);
    void moveSelectionByKeys(int step);
    void scrollIntoView(const RectF& row);

    SelectBoxStyle m_style;
    List<SelectItemLayoutStatus> m_rows;
    int m_hoveredRow = NoIndex;
    bool m_updating = false;
    bool m_pressed = false;
    std::uint64_t m_popupClosedAt = 0;
    std::function<void()> m_onChoice;
    std::function<void()> m_onDismiss;
    bool m_isMovedByKeys = false;
    int m_indexBeforeKeys = NoIndex;

    Ptr<const Font> m_font;
    float m_rowHeight;
    float m_boxRound;
    Margin m_frameMargin;
    RectF m_contentRect; ///< Where the rows show.

    Ptr<ScrollBar> m_scrollBar;
    Ptr<GroupElement> m_itemArea = MakePtr<GroupElement>();
    Ptr<GroupElement> m_markGroup;
};

}
