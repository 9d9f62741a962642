#pragma once

#include "ZorlinGUI/Docking/DockPanel.h"

namespace Quillon {

class BulkScriptSelectBox;

/// Shows a list of script blocks below the buttons that select all of them, none, or the others.
class DockListPanel : public Zorlin::GUI::DockPanel {
public:
    explicit DockListPanel(const Zorlin::Ptr<BulkScriptSelectBox>& list);

    Zorlin::StringRef GetPanelId() const override { return "ListPanel"; }
    int GetPanelNumber() const override { return 0; }
};

}
