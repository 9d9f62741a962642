#pragma once

#include "QuillonLib/Views/Common/NarratorInfoItem.h"
#include "ZorlinGUI/Controls/SelectBox.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Quillon {

class NarratorSelector;

/// Lists the speech program's narrators, with that of the selector selected. A choice closes it, of the same narrator
/// too: a click on a row, or Return. Down and Up move the highlight, and Escape closes it without a choice.
class NarratorPopupListPanel : public Zorlin::GUI::PopupPanel {
public:
    explicit NarratorPopupListPanel(const NarratorSelector* owner);

    /// Once it is shown, so that closing it gives the focus back to where it was.
    void TakeKeys() { m_list->Focus(); }

    /// The narrator that was chosen, or the one that was selected when none was; null when there is none.
    Zorlin::Ptr<NarratorInfoItem> GetSelectedItem() const { return m_list->GetChosenItem(); }

private:
    Zorlin::Ptr<Zorlin::GUI::SelectBox<NarratorInfoItem>> m_list;
};

}
