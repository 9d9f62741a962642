#pragma once

#include "ZorlinGUI/Docking/DockItemListPanel.h"

namespace Quillon {

/// The form of a dialog that holds a dock tree, with the same wide margins as the other dialogs.
class QlnDockItemListPanel : public Zorlin::GUI::DockItemListPanel {
public:
    explicit QlnDockItemListPanel(Zorlin::StringRef panelId);
    QlnDockItemListPanel(Zorlin::StringRef panelId, float labelItemGap);

    Zorlin::Margin GetOuterMargin() const override;
    float GetLabelTopMargin() const override;
    float GetItemMargin() const override { return m_labelItemGap; }
    float GetLeftMargin() const override;

private:
    float m_labelItemGap;
};

}
