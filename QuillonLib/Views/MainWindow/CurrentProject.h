#pragma once

#include <functional>
#include <memory>

// Short ways to what the application object holds. Like it, they throw std::logic_error before Init and after Exit.

namespace Quillon {

class Preferences;
class ProjectEditor;
class QlnProject;

Preferences& CurrentPreferences();

/// Both are empty while no project is open.
std::shared_ptr<ProjectEditor> CurrentEditor();
std::shared_ptr<QlnProject> CurrentProject();

/// A callback that runs the operation on the editor that is current by then, if there is one.
std::function<void()> OnCurrentEditor(void (ProjectEditor::*operation)());

}
