#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinGUI/Controls/Button.h"

namespace Quillon {

/// Buttons for the window's commands on the whole presentation, and its total time.
class PresentationToolPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "PresentationToolPanel";

    explicit PresentationToolPanel(std::shared_ptr<ProjectEditor> editor);

    /// Empty until the project's times first change.
    const Zorlin::String& GetTotalTimeText() const { return m_totalTime->GetText(); }

    void UpdateTotalTime();
    void UpdateButtonStates();
    void PlaceButtons();

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    float GetContentHeight(float width) const override;
    bool IsFixedHeight() const override { return true; }
    void UpdateSkinElements() override;

private:
    using ButtonPtr = Zorlin::Ptr<Zorlin::GUI::Button>;

    void addButtons();

    /// While the preview plays, a button runs `commandWhilePlaying` if it has one.
    ButtonPtr addButton(Zorlin::StringRef name, Zorlin::Ptr<Zorlin::DrawableBitmap> icon, Zorlin::StringRef toolTip,
        Zorlin::StringRef command, Zorlin::StringRef commandWhilePlaying = {});

    Zorlin::Ptr<Zorlin::MutableTextElement> m_totalTime = GetFigure().AddNew<Zorlin::MutableTextElement>("TotalTime");
    double m_lastTotal = 0;
    ButtonPtr m_playSlideButton;
    ButtonPtr m_playAllButton;
    ButtonPtr m_reloadButton;
};

}
