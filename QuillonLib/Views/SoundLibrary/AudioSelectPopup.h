#pragma once

#include "QuillonLib/Views/SoundLibrary/AudioItemSelectBox.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Quillon {

/// A sound picker in a popup. It neither assigns anything nor closes by itself: the owner's handlers do.
class AudioSelectPopup : public Zorlin::GUI::PopupPanel {
public:
    /// `current` is selected and framed, if the library has it.
    AudioSelectPopup(bool isBgm, const std::shared_ptr<AudioItem>& current, bool showButtons);

    /// By the set button, a double click or a click in the left column. Never a category or a folder; empty when the
    /// set button is pressed without a selection.
    Zorlin::Event<std::shared_ptr<AudioItem>> ItemChosen;

    const Zorlin::Ptr<AudioItemSelectBox>& GetLibraryList() const { return m_libraryList; }
    const Zorlin::Ptr<Zorlin::GUI::Button>& GetSetButton() const { return m_setButton; }
    const Zorlin::Ptr<Zorlin::GUI::Button>& GetRemoveButton() const { return m_removeButton; }

private:
    void addHandlers();
    void choose(const std::shared_ptr<AudioItem>& item);
    void showCurrentItem(const std::shared_ptr<AudioItem>& current);
    void layoutChildren(const Zorlin::RectF& area);

    bool m_showButtons;
    Zorlin::Ptr<AudioItemSelectBox> m_libraryList;
    Zorlin::Ptr<Zorlin::GUI::Button> m_setButton;
    Zorlin::Ptr<Zorlin::GUI::Button> m_removeButton;
};

}
