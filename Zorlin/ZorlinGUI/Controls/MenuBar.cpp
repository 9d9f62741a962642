/*
 * Builds a row of widgets from the menu items and keeps at most one drop-down open. A click opens
 * a sub-menu, and while one is open, moving the mouse onto another sub-menu's item switches to it.
 * showSubMenu and closeSubMenu share the open panel, its item widget and the subscription to the
 * panel's closing, and must keep the three in step. UpdateLayout sets the items from the left and
 * the extra widgets at the right end.
 */
#include "ZorlinGUI/Controls/MenuBar.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

void Window::SetMainMenu(const MenuItemList& items)
{
    setMenuBar(MakePtr<MenuBar>(items));
}

MenuBarItemWidget::MenuBarItemWidget(Ptr<MenuItem> item)
    : m_item(std::move(item))
{
    SetName(m_item->GetName());
    SetText(m_item->GetLabel());
}

void MenuBarItemWidget::SetOpen(bool open)
{
    m_open = open;
    Redraw();
}

void MenuBarItemWidget::CreateSkinElements()
{
    CurrentSkin().CreateMenuBarItemSkin(*this);
}

void MenuBarItemWidget::UpdateSkinElements()
{
    CurrentSkin().UpdateMenuBarItemSkin(*this);
}

MenuBar::MenuBar(const MenuItemList& items)
{
    SetName("MenuBar");
    for (const Ptr<MenuItem>& item : items)
        addItemWidget(item);
    SizeChanged += [this] { UpdateLayout(); };
    UpdateLayout();
}

void MenuBar::addItemWidget(const Ptr<MenuItem>& item)
{
    m_itemWidgets.Add(MakePtr<MenuBarItemWidget>(item));
    // The handlers capture this reference. It stays valid when the list grows, because the list
    // holds pointers and the widget itself doesn't move.
    MenuBarItemWidget& widget = *m_itemWidgets.back();
    widget.Click += [this, &widget](const MouseEventArg&) {
        if (widget.GetItem().As<MenuButton>())
            ZORLIN_NOT_IMPLEMENTED();
        showSubMenu(widget);
    };
    widget.MouseEnter += [this, &widget] {
        if (m_openItemWidget)
            showSubMenu(widget);
    };
    widget.LostFocus += [this, &widget] {
        if (m_openItemWidget == &widget)
            closeSubMenu();
    };
    AddChild(&widget);
}

void MenuBar::AddItem(Ptr<Widget> widget)
{
    if (m_extraWidgets.Contains(widget))
        ZORLIN_THROW(AlreadyContainException("wid"));
    AddChild(widget);
    m_extraWidgets.Add(std::move(widget));
    UpdateLayout();
}

void MenuBar::SetLogo(Ptr<DrawableBitmap> logo)
{
    m_logo = std::move(logo);
    Redraw();
}

void MenuBar::UpdateLayout()
{
    const auto& look = CurrentStyle().Menu;
    float x = look.BarLeftMargin;
    const auto append = [&](Widget& widget, float width) {
        widget.SetBounds({x, 0, width, look.BarHeight});
        x += width;
    };
    for (const Ptr<MenuBarItemWidget>& widget : m_itemWidgets) {
        const MenuItem& item = *widget->GetItem();
        widget->SetVisible(item.IsVisible());
        widget->SetEnable(item.IsEnabled());
        append(*widget, CurrentSkin().MeasureMenuBarItem(item));
    }

    float extraWidth = 0;
    for (const Ptr<Widget>& widget : m_extraWidgets)
        extraWidth += widget->GetWidth();
    // In a bar 500 wide, extra widgets of 80 start at 420. If the items already reach 450 they
    // start there instead, so that they never cover an item.
    x = std::max(x, GetWidth() - extraWidth);
    for (const Ptr<Widget>& widget : m_extraWidgets)
        append(*widget, widget->GetWidth());
}

void MenuBar::showSubMenu(MenuBarItemWidget& widget)
{
    const auto subMenu = widget.GetItem().As<MenuSubMenu>();
    if (!subMenu || &widget == m_openItemWidget)
        return;
    closeSubMenu();
    m_openPanel = subMenu->CreatePanel();
    // When the panel closes by itself, the pointer is dropped first, so that closeSubMenu only
    // resets the item and doesn't close the panel again.
    m_panelClosed = m_openPanel->OnClosed.Subscribe([this] {
        m_openPanel = nullptr;
        closeSubMenu();
    });
    m_openItemWidget = &widget;
    widget.Focus();
    widget.SetOpen(true);
    m_openPanel->ShowPopup(&widget, {0, widget.GetHeight()});
}

void MenuBar::closeSubMenu()
{
    // Unsubscribed before the panel is closed below, or its OnClosed would lead back into this
    // method.
    m_panelClosed.Reset();
    if (auto* widget = std::exchange(m_openItemWidget, nullptr))
        widget->SetOpen(false);
    if (const auto panel = std::exchange(m_openPanel, nullptr); panel && panel->IsCreated())
        panel->Close();
}

void MenuBar::CreateSkinElements()
{
    CurrentSkin().CreateMenuBarSkin(*this);
}

void MenuBar::UpdateSkinElements()
{
    CurrentSkin().UpdateMenuBarSkin(*this);
}

}
