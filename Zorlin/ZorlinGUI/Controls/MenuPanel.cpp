/*
 * Stacks the visible items as widgets in a popup panel and runs the chain of nested sub-menus. The
 * constructor settles the separators first, since their visibility decides which widgets are made,
 * and then sizes the panel to fit. Each panel holds at most one open child and hands its root
 * pointer down to it, so that a choice made at any depth can close the whole menu.
 */
#include "ZorlinGUI/Controls/MenuPanel.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

class MenuPanelWidget : public Widget {
public:
    void CreateSkinElements() override { CurrentSkin().CreateMenuPanelSkin(*this); }
    void UpdateSkinElements() override { CurrentSkin().UpdateMenuPanelSkin(*this); }
};

/// Each column is as wide as the widest item needs it.
float measureRowWidth(const MenuItemList& items)
{
    MenuItemMetrics widest;
    for (const Ptr<MenuItem>& item : items) {
        const MenuItemMetrics metrics = item->Measure();
        widest.iconWidth = std::max(widest.iconWidth, metrics.iconWidth);
        widest.textWidth = std::max(widest.textWidth, metrics.textWidth);
        widest.shortcutWidth = std::max(widest.shortcutWidth, metrics.shortcutWidth);
        widest.rightMargin = std::max(widest.rightMargin, metrics.rightMargin);
    }
    // The column maxima may come from different items: rows of 16 + 80 + 0 + 8 and 16 + 50 + 40 +
    // 8 give 16 + 80 + 40 + 8 = 144.
    return std::ceil(widest.iconWidth + widest.textWidth + widest.shortcutWidth + widest.rightMargin);
}

bool isOnModalStack(const Frame& frame)
{
    return std::ranges::any_of(GUIManager::GetInstance().GetModalStack(),
        [&](const GUIManager::ModalEntry& entry) { return entry.frame == &frame; });
}

}

void Widget::ShowPopupMenu(Vector2 position, const MenuItemList& items, ModalCallback onClosed)
{
    MakePtr<MenuPanel>(items)->ShowPopup(this, position, std::move(onClosed));
}

MenuPanel::MenuPanel(MenuItemList items)
    : m_items(std::move(items))
{
    SetName("MenuPanel");
    SetFocusOnClick(false);
    hideIdleSeparators();

    const auto content = MakePtr<MenuPanelWidget>();
    SetMainWidget(content);
    createItemWidgets(*content);
}

void MenuPanel::hideIdleSeparators()
{
    for (int index = 0; index < m_items.Count(); ++index) {
        // In the order item, line, line, item the first line is hidden because another follows it,
        // and the second stays. A line at either end of the list is hidden. Items that are no
        // separators ignore the call.
        const bool isBeforeItem = index + 1 < m_items.Count() && !m_items[index + 1]->IsSeparator();
        m_items[index]->SetSeparatorVisible(index > 0 && isBeforeItem);
    }
}

void MenuPanel::createItemWidgets(Widget& content)
{
    // The hidden items are removed from a copy, so m_items still has them for Inspect.
    MenuItemList visibleItems = m_items;
    visibleItems.RemoveIf([](const Ptr<MenuItem>& item) { return !item->IsVisible(); });

    const Margin& margin = CurrentStyle().Menu.PanelMargin;
    const float width = measureRowWidth(visibleItems);
    float y = margin.top;
    for (const Ptr<MenuItem>& item : visibleItems) {
        const Ptr<MenuItemWidget> widget = item->CreateWidget();
        widget->SetBounds({margin.left, y, width, item->Measure().height});
        content.AddChild(widget);
        y += widget->GetHeight();
    }
    SetClientSize({width + margin.Horizontal(), y + margin.bottom});
}

void MenuPanel::ShowSubMenu(MenuSubMenuWidget& widget, Vector2 position)
{
    if (&widget == m_openItemWidget)
        return;
    CloseSubMenu();
    m_openChild = widget.GetItem().CreatePanel();
    // A panel starts as its own root. Without this line CloseMenuChain, called from a sub-menu,
    // would close only that branch.
    m_openChild->m_rootPanel = m_rootPanel;
    m_openItemWidget = &widget;
    widget.SetOpen(true);
    m_openChild->ShowPopup(&widget, position);
}

void MenuPanel::CloseSubMenu()
{
    // Both members are emptied before anything is called on what they held, so a nested call finds
    // nothing left to close.
    if (const auto child = std::exchange(m_openChild, nullptr); child && child->IsCreated())
        child->Close();
    if (auto* widget = std::exchange(m_openItemWidget, nullptr))
        widget->SetOpen(false);
}

void MenuPanel::CloseMenuChain()
{
    const Ptr<MenuPanel> root = m_rootPanel;
    const GUIManager& manager = GUIManager::GetInstance();
    // Closes the panels above the root from the top of the modal stack down. A root that isn't on
    // the stack skips the loop, and its own Close takes the open children with it.
    while (isOnModalStack(*root) && root != manager.GetModalFrame()) {
        auto* top = dynamic_cast<MenuPanel*>(manager.GetModalFrame());
        if (!top)
            ZORLIN_THROW(InvalidOperationException("Modal stack contains widgets other than MenuPanel"));
        top->Close();
    }
    root->Close();
}

void MenuPanel::Close()
{
    // Closing may release the other references to this panel, and the calls below still need the
    // object.
    const Ptr<MenuPanel> keepAlive = this;
    CloseSubMenu();
    PopupPanel::Close();
}

void MenuPanel::OnWindowDeactivated()
{
    // A panel on the modal stack may close only from its top.
    isOnModalStack(*this) ? PopupPanel::OnWindowDeactivated() : Close();
}

Property::Value MenuPanel::Inspect() const
{
    List<String> names;
    for (const Ptr<MenuItem>& item : m_items)
        names.Add(item->GetName());
    auto properties = PopupPanel::Inspect();
    properties["Items"] = names;
    return properties;
}

}
