#pragma once

#include "QuillonLib/Views/SoundLibrary/AudioItemVisual.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Quillon {

/// Offers the categories or folders of one level. Choosing one closes it: a click on a row, or Return. Down and Up move
/// the highlight, and Escape closes it without a choice.
class AudioItemPopupListPanel : public Zorlin::GUI::PopupPanel {
public:
    /// `current` is one of the items, or empty.
    AudioItemPopupListPanel(
        const Zorlin::List<std::shared_ptr<AudioItem>>& items, const std::shared_ptr<AudioItem>& current);

    /// Once it is shown, so that closing it gives the focus back to where it was.
    void TakeKeys() { m_list->Focus(); }

    /// The chosen item, or `current` when none was chosen.
    std::shared_ptr<AudioItem> GetSelectedItem() const { return m_list->GetChosenItem(); }

private:
    Zorlin::Ptr<AudioItemSelectList> m_list;
};

}
