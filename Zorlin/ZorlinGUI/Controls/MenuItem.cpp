/*
 * Copies an item's name, label and enabled state into its widget once, and finds the panel through
 * the widget's owner frame.
 */
#include "ZorlinGUI/Controls/MenuItem.h"

#include "ZorlinGUI/Controls/MenuPanel.h"

namespace Zorlin::GUI {

MenuItemWidget::MenuItemWidget(const MenuItem& item)
{
    SetName(item.GetName());
    SetText(item.GetLabel());
    SetEnable(item.IsEnabled());
    SetFocusOnClick(false);
}

MenuPanel* MenuItemWidget::findPanel() const
{
    return dynamic_cast<MenuPanel*>(GetOwnerFrame());
}

}
