#pragma once

#include "ZorlinGUI/Controls/MenuButton.h"
#include "ZorlinGUI/Controls/MenuSeparator.h"
#include "ZorlinGUI/Controls/MenuSubMenu.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Zorlin::GUI {

/// An open menu, with the items' states as they were when it was built. Menus take no keys.
/// For a context menu use Widget::ShowPopupMenu.
class MenuPanel : public PopupPanel {
public:
    explicit MenuPanel(MenuItemList items);

    /// Opens the widget's sub-menu at a point of that widget, in place of any other.
    void ShowSubMenu(MenuSubMenuWidget& widget, Vector2 position);
    void CloseSubMenu();

    /// Closes the whole menu that this panel is a part of.
    void CloseMenuChain();

    void Close() override;
    void OnWindowDeactivated() override;
    Property::Value Inspect() const override;

private:
    void hideIdleSeparators();
    void createItemWidgets(Widget& content);

    MenuItemList m_items;
    MenuPanel* m_rootPanel = this;
    Ptr<MenuPanel> m_openChild;
    MenuSubMenuWidget* m_openItemWidget = nullptr;
};

}
