/*
 * Declares a panel whose four controls edit values of the project through the shared editor, with
 * one guard that covers them all.
 */
#pragma once

#include "QuillonLib/Views/Common/LabelItemListLayoutEditorPanel.h"
#include "QuillonLib/Views/Panels/PanelParts.h"

namespace Quillon {

/// The settings of the whole project: the wait of an empty line and the three overall volumes.
class BatchChangePanel final : public LabelItemListLayoutEditorPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "WholeSettingPanel";

    explicit BatchChangePanel(std::shared_ptr<ProjectEditor> editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }

private:
    void bind(Zorlin::GUI::ValueController<float>& control, void (ProjectEditor::*edit)(float));
    void updateUiStatus();

    Zorlin::Ptr<Zorlin::GUI::NumInput> m_blankWait;
    // The sliders are created here, before the constructor body runs, which adds them to the form
    // and binds them without a null check.
    Zorlin::Ptr<Zorlin::GUI::Slider> m_bgmVolume = MakeVolumeSlider("wholeBgmVolume");
    Zorlin::Ptr<Zorlin::GUI::Slider> m_seVolume = MakeVolumeSlider("wholeSeVolume");
    Zorlin::Ptr<Zorlin::GUI::Slider> m_voiceVolume = MakeVolumeSlider("wholeVoiceVolume");
    UpdateGuard m_updating;
};

}
