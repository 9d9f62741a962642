#pragma once

#include "QuillonLib/Views/Common/EventConnections.h"
#include "ZorlinGUI/Docking/DockPanel.h"

#include <memory>

namespace Quillon {

class ProjectEditor;

/// A dock panel that shows one editor's project for all its life.
///
/// A panel never changes the model itself. It calls BeginEditGroup and then an edit of the editor, and shows the
/// result when the editor's event arrives.
class EditorPanelBase : public Zorlin::GUI::DockPanel {
public:
    /// `data` must be the instance number of this panel's editor.
    bool IsMatch(Zorlin::StringRef panelId, const Zorlin::Property::Value& data) const override;

protected:
    /// Throws Zorlin::InvalidOperationException for an empty editor.
    explicit EditorPanelBase(std::shared_ptr<ProjectEditor> editor);

    /// For as long as the panel lives. The callback takes either all of the event's arguments or none.
    template <typename Callback, typename... Arguments>
    void listen(EventListener<Arguments...>& event, Callback callback)
    {
        m_connections.Add(event, std::move(callback));
    }
    EventConnections& connections() { return m_connections; }

    const std::shared_ptr<ProjectEditor> m_editor;

private:
    EventConnections m_connections;
};

}
