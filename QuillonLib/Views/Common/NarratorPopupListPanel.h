#pragma once

#include "QuillonLib/Views/Common/NarratorInfoItem.h"
#include "ZorlinGUI/Controls/SelectBox.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Quillon {

class NarratorSelector;

/// Lists the speech program's narrators, with that of the selector selected. Selecting another closes it.
class NarratorPopupListPanel : public Zorlin::GUI::PopupPanel {
public:
    explicit NarratorPopupListPanel(const NarratorSelector* owner);

    /// Null when there is none.
    Zorlin::Ptr<NarratorInfoItem> GetSelectedItem() const { return m_list->GetSelectedItem(); }

private:
    Zorlin::Ptr<Zorlin::GUI::SelectBox<NarratorInfoItem>> m_list;
};

}
