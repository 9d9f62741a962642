#pragma once

#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinGUI/Controls/MenuPanel.h"

namespace Zorlin::GUI {

class MenuBarItemWidget : public Widget {
public:
    explicit MenuBarItemWidget(Ptr<MenuItem> item);

    const Ptr<MenuItem>& GetItem() const { return m_item; }

    /// Whether its drop-down is showing.
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open);

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    Ptr<MenuItem> m_item;
    bool m_open = false;
};

/// A window's main menu, as Window::SetMainMenu makes it. Its items are sub-menus.
class MenuBar : public Widget {
public:
    explicit MenuBar(const MenuItemList& items);

    /// Adds a widget at the right end. Throws AlreadyContainException for one that is there.
    void AddItem(Ptr<Widget> widget);

    /// Drawn at its own size behind the items; may be null.
    const Ptr<DrawableBitmap>& GetLogo() const { return m_logo; }
    void SetLogo(Ptr<DrawableBitmap> logo);

    void UpdateLayout();

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void addItemWidget(const Ptr<MenuItem>& item);
    void showSubMenu(MenuBarItemWidget& widget);
    void closeSubMenu();

    List<Ptr<MenuBarItemWidget>> m_itemWidgets;
    List<Ptr<Widget>> m_extraWidgets;
    Ptr<DrawableBitmap> m_logo;
    Ptr<MenuPanel> m_openPanel;
    MenuBarItemWidget* m_openItemWidget = nullptr;
    EventSubscription m_panelClosed;
};

}
