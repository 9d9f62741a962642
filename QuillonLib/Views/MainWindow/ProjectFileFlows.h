#pragma once

#include "QuillonLib/Views/MainWindow/ProjectMark.h"
#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

/// Opens and saves project files. Whatever is refused or fails is shown, and leaves the open project as it was.
class ProjectFileFlows : public WindowFlow {
public:
    explicit ProjectFileFlows(MainWindow& window)
        : WindowFlow(window)
    {
    }

    /// Asks about unsaved changes. True when the open project may be given up.
    bool ConfirmSaveChanges();

    void OpenProjectWithDialog();
    /// Asks nothing about the open project. The file of the open project is read again.
    void OpenProject(const Zorlin::Path& file);

    /// True when the project was written.
    bool SaveProject();
    bool SaveProjectAs();

    /// Lets go of the file of a project that has been given up.
    void OnProjectChanged();
    /// For shortly after that: reports a missing presentation. First, for a project that came from a file, it calls
    /// `checkUpdates`.
    void CheckPresentation(const std::function<void()>& checkUpdates);

private:
    std::optional<ProjectMark> takeMark(const Zorlin::Path& file) const;
    bool saveAs(ProjectEditor& editor, const Zorlin::Path& file);

    ProjectMark m_projectMark;
    bool m_isOpenedFromFile = false;
};

}
