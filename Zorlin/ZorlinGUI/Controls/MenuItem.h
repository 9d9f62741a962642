#pragma once

#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

class MenuItemWidget;
class MenuPanel;

/// The widths of an item's four columns, and its height.
struct MenuItemMetrics {
    float iconWidth = 0;
    float textWidth = 0;
    float shortcutWidth = 0;
    float rightMargin = 0;
    float height = 0;
};

/// An entry of a menu. Items only describe: each time a menu opens, its panel makes new widgets from them.
class MenuItem : public ReferenceCountableObject {
public:
    /// It becomes the name of the item's widget.
    const String& GetName() const { return m_name; }
    const String& GetLabel() const { return m_label; }

    virtual bool IsEnabled() const { return true; }
    virtual bool IsVisible() const { return true; }
    virtual Ptr<MenuItemWidget> CreateWidget() = 0;
    virtual MenuItemMetrics Measure() const = 0;
    virtual bool IsSeparator() const { return false; }
    virtual void SetSeparatorVisible(bool) { }

protected:
    MenuItem(StringRef name, StringRef label)
        : m_name(name)
        , m_label(label)
    {
    }

private:
    String m_name;
    String m_label;
};

using MenuItemList = List<Ptr<MenuItem>>;

/// Shows one item in an open panel.
class MenuItemWidget : public Widget {
protected:
    explicit MenuItemWidget(const MenuItem& item);

    /// Null outside a panel.
    MenuPanel* findPanel() const;
};

}
