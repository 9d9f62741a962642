#pragma once

#include "QuillonLib/Views/SoundLibrary/AudioItemVisual.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Quillon {

/// Offers the categories or folders of one level. Selecting one closes it.
class AudioItemPopupListPanel : public Zorlin::GUI::PopupPanel {
public:
    /// `current` is one of the items, or empty.
    AudioItemPopupListPanel(
        const Zorlin::List<std::shared_ptr<AudioItem>>& items, const std::shared_ptr<AudioItem>& current);

    std::shared_ptr<AudioItem> GetSelectedItem() const { return m_list->GetSelectedItem(); }

private:
    Zorlin::Ptr<AudioItemSelectList> m_list;
};

}
