/*
 * Offers the two ways into a project, importing a presentation or opening a project file, and
 * leaves the work to the functions it is given.
 */
#pragma once

#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Docking/DockPanel.h"

namespace Quillon {

/// What the main window shows while no project is open.
class StartPanel final : public Zorlin::GUI::DockPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "StartPanel";

    // Each function is kept by its button and run at each click, so what it refers to must live as
    // long as the panel.
    StartPanel(std::function<void()> importPresentation, std::function<void()> openProject);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    void UpdateSkinElements() override;

private:
    Zorlin::Ptr<Zorlin::GUI::Button> addButton(
        Zorlin::StringRef name, Zorlin::StringRef text, std::function<void()> command);
    // Runs whenever the size changes, as the buttons do not follow the centre by themselves.
    void placeButtons();

    Zorlin::Ptr<Zorlin::GUI::Button> m_importButton;
    Zorlin::Ptr<Zorlin::GUI::Button> m_openButton;
    Zorlin::Ptr<Zorlin::BitmapElement> m_logo = GetFigure().AddNew<Zorlin::BitmapElement>("Logo");
    Zorlin::Ptr<Zorlin::MutableTextElement> m_description
        = GetFigure().AddNew<Zorlin::MutableTextElement>("Description");
};

}
