#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"

namespace Quillon {

/// A column that is a small dock tree itself: one panel above a header with a second panel.
class RightColumnPanel : public EditorPanelBase {
public:
    /// Its Save and LoadState keep the position of the splitter.
    const Zorlin::Ptr<Zorlin::GUI::DockContainerSplitter>& GetMainContainer() const { return m_mainContainer; }

protected:
    RightColumnPanel(std::shared_ptr<ProjectEditor> editor, Zorlin::StringRef title);

    void stackPanels(
        const Zorlin::Ptr<DockPanel>& upper, const Zorlin::Ptr<DockPanel>& header, const Zorlin::Ptr<DockPanel>& lower);

private:
    void placeBar();

    Zorlin::Ptr<Zorlin::GUI::DockContainerSplitter> m_mainContainer;
    Zorlin::Ptr<DockPanel> m_upper;
    Zorlin::Ptr<DockPanel> m_header;
    Zorlin::Ptr<DockPanel> m_lower;
    /// The level at which the column last put the bar. Once the user or a loaded layout has moved it, it stays.
    float m_placedLevel;
};

/// The voice of the active blocks, above the library of sound effects.
class RightColumnPanel_SE final : public RightColumnPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "RightColumnPanel_SE";

    explicit RightColumnPanel_SE(const std::shared_ptr<ProjectEditor>& editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
};

/// The settings of the current slide, above those of the whole project.
class RightColumnPanel_Slide final : public RightColumnPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "RightColumnPanel_Slide";

    explicit RightColumnPanel_Slide(const std::shared_ptr<ProjectEditor>& editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
};

}
