/*
 * Turns a panel id into a dock panel for the main window. The start panel is made once, with the
 * factory, and the same one is handed out each time; its two callbacks run the window's commands
 * by name. Other ids are looked up in a table of creation functions, which build the panel for the
 * editor that is current at the moment of the call. A panel that the window has docked already is
 * preferred to a new one.
 */
#include "QuillonLib/Views/MainWindow/MainWindowFactory.h"

#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/Panels/BatchChangePanel.h"
#include "QuillonLib/Views/Panels/PresentationToolPanel.h"
#include "QuillonLib/Views/Panels/RightColumnPanel.h"
#include "QuillonLib/Views/Panels/SELibPanel.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Views/Panels/ScriptParamPanel.h"
#include "QuillonLib/Views/Panels/SlideListPanel.h"
#include "QuillonLib/Views/Panels/SlideSettingPanel.h"
#include "QuillonLib/Views/Panels/SlideViewPanel.h"
#include "QuillonLib/Views/Panels/StartPanel.h"
#include "QuillonLib/Views/Panels/TokenEditPanel.h"
#include "QuillonLib/Views/Panels/TokenModePanel.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Docking/DockContainer.h"
#include "ZorlinGUI/Docking/DockMainWindow.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr char QM_ERR_Editor_EditorIsEmpty[] = "編集対象が開かれていません";

// A plain function pointer rather than std::function, so that the table can be constexpr.
struct PanelFactory {
    StringRef PanelId;
    Ptr<DockPanel> (*Create)(const std::shared_ptr<ProjectEditor>&);
};

// The lambda captures nothing and so converts to the function pointer. Panel needs a constant
// PanelId and a constructor that takes the shared editor.
template <typename Panel>
constexpr PanelFactory factoryOf()
{
    return {Panel::PanelId,
        [](const std::shared_ptr<ProjectEditor>& editor) -> Ptr<DockPanel> { return MakePtr<Panel>(editor); }};
}

// A new kind of project panel needs its entry here, or CreatePanel throws for its id.
constexpr PanelFactory Factories[]{
    factoryOf<SlideListPanel>(),
    factoryOf<PresentationToolPanel>(),
    factoryOf<TokenModePanel>(),
    factoryOf<SlideViewPanel>(),
    factoryOf<ScriptPanel>(),
    factoryOf<ScriptParamPanel>(),
    factoryOf<TokenEditPanel>(),
    factoryOf<SELibPanel>(),
    factoryOf<SlideSettingPanel>(),
    factoryOf<BatchChangePanel>(),
    factoryOf<RightColumnPanel_SE>(),
    factoryOf<RightColumnPanel_Slide>(),
};

}

// The callbacks keep a reference to the owner, so the window must outlive their use.
MainWindowFactory::MainWindowFactory(const DockMainWindow& owner)
    : m_owner(owner)
    , m_startPanel(MakePtr<StartPanel>(
          [&owner] { RunNamedAction(owner, "ImportPPTFile"); }, [&owner] { RunNamedAction(owner, "OpenProject"); }))
{
}

Ptr<DockPanel> MainWindowFactory::CreatePanel(StringRef panelId, const Property::Value& data)
{
    // Answered before the editor is asked for, since the start page is shown while no project is
    // open.
    if (panelId == StartPanel::PanelId)
        return m_startPanel;

    // The id is checked before the editor, so an unknown id gives NotImplementedException even
    // when no project is open.
    const PanelFactory* factory = std::ranges::find(Factories, panelId, &PanelFactory::PanelId);
    if (factory == std::end(Factories))
        ZORLIN_NOT_IMPLEMENTED();
    const auto editor = CurrentEditor();
    if (!editor)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_EditorIsEmpty));

    // There may be no top container yet, in which case there is nothing to search and the panel is
    // made.
    const auto top = m_owner.GetTopContainer();
    const auto docked = top ? top->FindPanel(panelId, data) : nullptr;
    return docked ? docked : factory->Create(editor);
}

}
