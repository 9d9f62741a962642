/*
 * Keeps the window's dock tree and swaps it for one built from a layout. LoadLayout needs a
 * factory to be set beforehand, whereas LoadPanelData applies saved state to the tree that is
 * already there, and SaveLayout writes that tree out, or an empty object when there is none.
 */
#include "ZorlinGUI/Docking/DockMainWindow.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Docking/DockLayout.h"

namespace Zorlin::GUI {

using Property::Value;

DockMainWindow::DockMainWindow(const FrameParams& params)
    : Window(params)
    , m_topContainer(MakePtr<DockContainerSplitter>(true))
{
    SetMainWidget(m_topContainer);
}

bool DockMainWindow::LoadLayout(const Value& layout)
{
    if (!m_factory)
        ZORLIN_THROW(InvalidOperationException("Dock factory is not registered"));
    if (!layout.IsObject())
        ZORLIN_THROW(InvalidOperationException("value is not ObjectType"));
    const Value& root = layout.HasMember("top-container") ? layout["top-container"] : layout;
    if (!root.IsObject())
        return false;

    try {
        // A throw here leaves m_topContainer pointing at the old tree, since the assignment comes
        // after the build; the handler relies on that.
        m_topContainer = DockLayout::BuildContainer(*this, root);
    } catch (...) {
        // The half-built tree may have taken panels out of the one that stays.
        if (m_topContainer)
            m_topContainer->ReclaimPanels();
        throw;
    }
    if (!m_topContainer)
        return false;
    SetMainWidget(m_topContainer);
    return true;
}

void DockMainWindow::LoadPanelData(const Value& layout)
{
    if (m_topContainer)
        DockLayout::RestoreState(*m_topContainer, layout);
}

Value DockMainWindow::SaveLayout() const
{
    return m_topContainer ? m_topContainer->Save() : Value::CreateObject();
}

}
