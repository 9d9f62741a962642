/*
 * Makes a new panel from a nested item list each time the sub-menu opens. The widget opens nothing
 * itself: it asks the panel it sits in to show the sub-menu at the widget's right edge, and that
 * panel calls back CreatePanel and SetOpen.
 */
#include "ZorlinGUI/Controls/MenuSubMenu.h"

#include "ZorlinGUI/Controls/MenuPanel.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

MenuSubMenu::MenuSubMenu(StringRef name, StringRef label, MenuItemList items)
    : MenuItem(name, label)
    , m_items(std::move(items))
{
}

Ptr<MenuPanel> MenuSubMenu::CreatePanel()
{
    Opening();
    auto panel = MakePtr<MenuPanel>(m_items);
    panel->SetName(String::Format("MenuPanel:{}", GetName()));
    panel->SetText(panel->GetName());
    return panel;
}

Ptr<MenuItemWidget> MenuSubMenu::CreateWidget()
{
    return MakePtr<MenuSubMenuWidget>(this);
}

MenuItemMetrics MenuSubMenu::Measure() const
{
    return CurrentSkin().MeasureMenuSubMenu(*this);
}

MenuSubMenuWidget::MenuSubMenuWidget(Ptr<MenuSubMenu> item)
    : MenuItemWidget(*item)
    , m_item(std::move(item))
{
    // A click after the mouse has entered changes nothing, since ShowSubMenu ignores the widget
    // that is already open.
    Click += [this](const MouseEventArg&) { showSubMenu(); };
    MouseEnter += [this] { showSubMenu(); };
}

void MenuSubMenuWidget::showSubMenu()
{
    if (MenuPanel* panel = findPanel())
        panel->ShowSubMenu(*this, {GetWidth(), 0});
}

void MenuSubMenuWidget::SetOpen(bool open)
{
    m_open = open;
    Redraw();
}

void MenuSubMenuWidget::CreateSkinElements()
{
    CurrentSkin().CreateMenuSubMenuSkin(*this);
}

void MenuSubMenuWidget::UpdateSkinElements()
{
    CurrentSkin().UpdateMenuSubMenuSkin(*this);
}

}
