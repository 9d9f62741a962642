#pragma once

#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"
#include "ZorlinGUI/Docking/DockPanel.h"

namespace Zorlin::GUI {

/// A dock panel that is a form, and scrolls when the form does not fit.
class DockItemListPanel : public DockPanel, public LabelItemListLayoutSupport {
public:
    explicit DockItemListPanel(StringRef panelId)
        : LabelItemListLayoutSupport(this)
        , m_panelId(panelId)
    {
    }

    StringRef GetPanelId() const override { return m_panelId; }
    float GetContentWidth() const override { return GetPreferredWidth(); }
    float GetContentHeight(float width) const override { return GetPreferredHeight(width); }

private:
    String m_panelId;
};

}
