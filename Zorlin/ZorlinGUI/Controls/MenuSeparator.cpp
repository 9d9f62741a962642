/*
 * Gives a separator a widget drawn by the skin and a height from the style; its column widths are
 * all zero, so it never makes the panel wider.
 */
#include "ZorlinGUI/Controls/MenuSeparator.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

class MenuSeparatorWidget : public MenuItemWidget {
public:
    explicit MenuSeparatorWidget(const MenuSeparator& item)
        : MenuItemWidget(item)
    {
    }

    void CreateSkinElements() override { CurrentSkin().CreateMenuSeparatorSkin(*this); }
    void UpdateSkinElements() override { CurrentSkin().UpdateMenuSeparatorSkin(*this); }
};

}

Ptr<MenuItemWidget> MenuSeparator::CreateWidget()
{
    return MakePtr<MenuSeparatorWidget>(*this);
}

MenuItemMetrics MenuSeparator::Measure() const
{
    return {.height = CurrentStyle().Menu.SeparatorHeight};
}

}
