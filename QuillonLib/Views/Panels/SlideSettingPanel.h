/*
 * Lets the user edit the sounds of whichever slide is current, and follows changes that are made
 * elsewhere. Simple controls edit through edit and the two sound buttons through showPicker, while
 * updateUiStatus carries the slide's values the other way.
 */
#pragma once

#include "QuillonLib/Views/Common/LabelItemListLayoutEditorPanel.h"
#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/SelectBox.h"
#include "ZorlinGUI/Controls/TextItem.h"

namespace Quillon {

class AudioItem;
class AudioSelectButton;

/// The music and the transition sound of the current slide.
class SlideSettingPanel final : public LabelItemListLayoutEditorPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "SlideSettingPanel";

    explicit SlideSettingPanel(std::shared_ptr<ProjectEditor> editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }

private:
    using AssignSound = void (ProjectEditor::*)(const SlidePtr&, const std::shared_ptr<AudioItem>&);

    void addBgmRows();
    void addSeRows();
    void addHandlers();
    void listenToEditor();

    /// Makes the change to the current slide as an undo step, unless the panel itself has changed the control.
    void edit(const std::function<void(const SlidePtr&)>& change);
    // Opens the sound popup below the button. assign is called with the slide that is current when
    // the user chooses, and with a null item when the user removes the sound.
    void showPicker(AudioSelectButton& button, bool isBgm, AssignSound assign);

    void updateUiStatus();
    void disableControls();
    void showSe(const QlnSlideSE& effect);
    void showBgm(const QlnSlide& slide);
    void showBgmMode(const QlnSlide& slide);

    Zorlin::Ptr<Zorlin::GUI::SelectBox<Zorlin::GUI::TextItem>> m_bgmMode;
    Zorlin::Ptr<AudioSelectButton> m_bgmButton;
    // Both sliders are made here, before the constructor's body runs, because addBgmRows and
    // addSeRows add them to their rows without creating them.
    Zorlin::Ptr<Zorlin::GUI::Slider> m_bgmVolume = MakeVolumeSlider("bgmVolume");
    Zorlin::Ptr<Zorlin::GUI::NumInput> m_bgmDelay;
    Zorlin::Ptr<AudioSelectButton> m_seButton;
    Zorlin::Ptr<Zorlin::GUI::CheckBox> m_seWait;
    Zorlin::Ptr<Zorlin::GUI::Slider> m_seVolume = MakeVolumeSlider("seVolume");
    // Raised while updateUiStatus fills the controls, so that edit can tell its changes from the
    // user's.
    UpdateGuard m_updating;
};

}
