#pragma once

#include "ZorlinGUI/Controls/MenuItem.h"

namespace Zorlin::GUI {

/// A line between items. The panel hides the ones that separate nothing.
class MenuSeparator : public MenuItem {
public:
    MenuSeparator()
        : MenuItem({}, {})
    {
    }

    bool IsVisible() const override { return m_visible; }
    Ptr<MenuItemWidget> CreateWidget() override;
    MenuItemMetrics Measure() const override;
    bool IsSeparator() const override { return true; }
    void SetSeparatorVisible(bool visible) override { m_visible = visible; }

private:
    bool m_visible = true;
};

}
