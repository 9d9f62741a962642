#include "QuillonLib/Views/Common/TotalDurationEvents.h"

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

void ListenToTotalDuration(EventConnections& connections, ProjectEditor& editor, const std::function<void()>& callback)
{
    connections.Add(editor.ScriptDurationChanged, callback);
    connections.Add(editor.SeDurationChanged, callback);
    connections.Add(editor.SeWaitTypeChanged, callback);
    connections.Add(editor.SlideSeDurationChanged, callback);
    connections.Add(editor.SlideSeWaitTypeChanged, callback);
    connections.Add(editor.MuteChanged, callback);
    // A line or a sound that goes or comes back changes the total, though no length changes.
    connections.Add(editor.CommandExecuted, callback);
    connections.Add(editor.ProjectDurationChanged, callback);
}

}
