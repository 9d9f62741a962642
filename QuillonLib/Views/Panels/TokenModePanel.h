#pragma once

#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinGUI/Controls/Button.h"

namespace Quillon {

/// The strip beside the token panel: it starts and stops the preview, and chooses the token edit mode.
class TokenModePanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "TokenModePanel";

    explicit TokenModePanel(std::shared_ptr<ProjectEditor> editor);

    void UpdateButtons();

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    float GetContentWidth() const override;

private:
    using ButtonPtr = Zorlin::Ptr<Zorlin::GUI::Button>;

    void addModeButton(QlnTokenEditMode mode, Zorlin::StringRef name, Zorlin::Ptr<Zorlin::DrawableBitmap> icon,
        Zorlin::StringRef toolTip);
    void placeButtons();

    ButtonPtr m_playButton;
    std::map<QlnTokenEditMode, ButtonPtr> m_modeButtons;
};

}
