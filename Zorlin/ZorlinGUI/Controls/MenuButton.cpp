/*
 * Ties a menu entry to an action: the item takes its name and label from the action when it is
 * made, and the widget runs the action on a click and closes the menu. Moving the mouse onto the
 * widget closes the sub-menu that its panel has open.
 */
#include "ZorlinGUI/Controls/MenuButton.h"

#include "ZorlinGUI/Controls/MenuPanel.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

// The base class is initialised before the members, so the action can still be read for its name
// and label before it is moved into m_action. Without an action both are empty.
MenuButton::MenuButton(Ptr<ActionEvent> action, ActionEvent::Predicate isVisible)
    : MenuItem(action ? action->GetName() : String(), action ? action->GetText() : String())
    , m_action(std::move(action))
    , m_isVisible(std::move(isVisible))
{
}

String MenuButton::GetShortcutText() const
{
    const auto action = m_action.As<ActionEventWithShortcutKey>();
    return action ? action->GetShortcutText() : String();
}

Ptr<MenuItemWidget> MenuButton::CreateWidget()
{
    return MakePtr<MenuButtonWidget>(this);
}

MenuItemMetrics MenuButton::Measure() const
{
    return CurrentSkin().MeasureMenuButton(*this);
}

MenuButtonWidget::MenuButtonWidget(Ptr<MenuButton> item)
    : MenuItemWidget(*item)
    , m_item(std::move(item))
{
    Click += [this](const MouseEventArg&) { choose(); };
    MouseEnter += [this] {
        if (MenuPanel* panel = findPanel())
            panel->CloseSubMenu();
    };
}

void MenuButtonWidget::choose()
{
    // Posted, so that the action finds the menu closed and the focus back where it was.
    if (const Ptr<ActionEvent> action = m_item->GetAction())
        Application::PostAsyncCall([action] { action->Execute(); });
    if (MenuPanel* panel = findPanel())
        panel->CloseMenuChain();
}

void MenuButtonWidget::CreateSkinElements()
{
    CurrentSkin().CreateMenuButtonSkin(*this);
}

void MenuButtonWidget::UpdateSkinElements()
{
    CurrentSkin().UpdateMenuButtonSkin(*this);
}

}
