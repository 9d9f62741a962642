/*
 * Declares a dock panel that hands out its list box and buttons by reference, so an owner that
 * stores such a reference has to hold the panel as well.
 */
#pragma once

#include "QuillonLib/Views/Dialogs/VideoTemplate.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Docking/DockPanel.h"

namespace Quillon {

/// The list of the user's templates, below the buttons that add and remove one.
class CustomTemplateDockListPanel : public Zorlin::GUI::DockPanel {
public:
    // The callbacks are moved into the buttons and run on a click.
    CustomTemplateDockListPanel(std::function<void()> onAdd, std::function<void()> onRemove);

    Zorlin::StringRef GetPanelId() const override { return "ListPanel"; }

    VideoTemplateList& GetBox() const { return *m_box; }
    Zorlin::GUI::Button& GetAddButton() const { return *m_addButton; }
    Zorlin::GUI::Button& GetRemoveButton() const { return *m_removeButton; }

private:
    void layoutChildren();

    const Zorlin::Ptr<VideoTemplateList> m_box;
    const Zorlin::Ptr<Zorlin::GUI::Button> m_addButton;
    const Zorlin::Ptr<Zorlin::GUI::Button> m_removeButton;
};

}
