#pragma once

#include "ZorlinGUI/Controls/MenuItem.h"
#include "ZorlinGUI/Widgets/ActionEvent.h"

namespace Zorlin::GUI {

/// An item that closes the menu and then runs an action. Name, label, shortcut and enabled state are the action's.
class MenuButton : public MenuItem {
public:
    /// Without an action the item is disabled; without a predicate it is always visible.
    explicit MenuButton(Ptr<ActionEvent> action, ActionEvent::Predicate isVisible = {});

    const Ptr<ActionEvent>& GetAction() const { return m_action; }
    String GetShortcutText() const;

    bool IsEnabled() const override { return m_action && m_action->CanExecute(); }
    bool IsVisible() const override { return !m_isVisible || m_isVisible(); }
    Ptr<MenuItemWidget> CreateWidget() override;
    MenuItemMetrics Measure() const override;

private:
    Ptr<ActionEvent> m_action;
    ActionEvent::Predicate m_isVisible;
};

class MenuButtonWidget : public MenuItemWidget {
public:
    explicit MenuButtonWidget(Ptr<MenuButton> item);

    const MenuButton& GetItem() const { return *m_item; }

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void choose();

    Ptr<MenuButton> m_item;
};

}
