#pragma once

#include "ZorlinGUI/Controls/MenuItem.h"

namespace Zorlin::GUI {

/// An item that opens a panel of further items.
class MenuSubMenu : public MenuItem {
public:
    MenuSubMenu(StringRef name, StringRef label, MenuItemList items = {});

    Event<> Opening; ///< Just before the panel is built, so that a handler can replace the items.

    const MenuItemList& GetItems() const { return m_items; }
    void SetItems(MenuItemList items) { m_items = std::move(items); }

    /// Raises Opening and builds the panel, named "MenuPanel:" and this item's name.
    Ptr<MenuPanel> CreatePanel();

    Ptr<MenuItemWidget> CreateWidget() override;
    MenuItemMetrics Measure() const override;

private:
    MenuItemList m_items;
};

class MenuSubMenuWidget : public MenuItemWidget {
public:
    explicit MenuSubMenuWidget(Ptr<MenuSubMenu> item);

    MenuSubMenu& GetItem() const { return *m_item; }

    /// Whether its panel is showing.
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open);

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void showSubMenu();

    Ptr<MenuSubMenu> m_item;
    bool m_open = false;
};

}
