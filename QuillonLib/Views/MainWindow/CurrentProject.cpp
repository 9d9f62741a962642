/*
 * Looks the preferences, editor and project up in the application object at each call and keeps
 * nothing of its own.
 */
#include "QuillonLib/Views/MainWindow/CurrentProject.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

Preferences& CurrentPreferences()
{
    return QuillonApplication::GetInstance().GetPreferences();
}

std::shared_ptr<ProjectEditor> CurrentEditor()
{
    return QuillonApplication::GetInstance().CurrentProjectEditor();
}

std::shared_ptr<QlnProject> CurrentProject()
{
    const auto editor = CurrentEditor();
    return editor ? editor->GetProject() : nullptr;
}

std::function<void()> OnCurrentEditor(void (ProjectEditor::*operation)())
{
    // The shared pointer held during the call keeps the editor alive until the operation returns.
    return [operation] {
        if (const auto editor = CurrentEditor())
            std::invoke(operation, *editor);
    };
}

}
