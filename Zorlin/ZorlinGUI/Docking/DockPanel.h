#pragma once

#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

class DockContainer;

/// The base of the panels that a dock tree shows. The widget's text is the title of its tab.
class DockPanel : public Widget {
public:
    /// Names the kind of panel in layouts.
    virtual StringRef GetPanelId() const = 0;

    /// For the application's own use; docking never reads it.
    virtual int GetPanelNumber() const { return -1; }

    /// Content that is larger than its container gets scroll bars. 0 takes what there is.
    virtual float GetContentWidth() const { return 0; }
    virtual float GetContentHeight(float /*width*/) const { return 0; }

    /// Such a panel asks for its content's height, and never gets a vertical scroll bar.
    virtual bool IsFixedHeight() const { return false; }

    /// Whether this is the panel that a layout entry describes.
    virtual bool IsMatch(StringRef panelId, const Property::Value& data) const;
    virtual bool IsWheelScrollable() const { return true; }

    /// The panel's layout entry.
    virtual Property::Value Save() const;

    /// The nearest container above the panel, or null.
    DockContainer* GetOwnerContainer() const;

    /// Call it when the content's size has changed.
    void NotifyPanelSizeChanged();

    /// They keep the background, so an override calls them first.
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    Ptr<RectElement> m_background;
};

}
