#pragma once

#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

class ExportFlows;
class ProjectFileFlows;

/// Makes a project of a presentation, and keeps the two in step.
class PresentationFlows : public WindowFlow {
public:
    enum class Confirmation { Ask, Skip };

    PresentationFlows(MainWindow& window, ProjectFileFlows& projectFiles, ExportFlows& exports)
        : WindowFlow(window)
        , m_projectFiles(projectFiles)
        , m_exports(exports)
    {
    }

    void ImportPptWithDialog();
    /// The open project stays until the user has confirmed the new one's import settings.
    void ImportPpt(const Zorlin::Path& file);

    /// Starts the presentation program on the project's presentation.
    void OpenPptx();
    /// Merges the presentation, as it is now, into the project. That ends the undo history.
    void SyncPptx(Confirmation confirmation);
    /// For a project that was opened: draws the slide images again when some are missing, and then offers to
    /// synchronise with a presentation that has changed, or else to record an outdated preview video again.
    void CheckPresentationUpdates();

private:
    // True when it started the import again, as the user chose after the slide images were lost.
    bool offerToImportAgain(const Zorlin::Path& file, const ProjectEditor& editor);
    void askImportSettings(const EditorPtr& editor);
    void finishImport(const EditorPtr& editor);
    void finishSync(ProjectEditor& editor);
    void restoreSlideImages(const EditorPtr& editor);
    void askAboutUpdates();

    ProjectFileFlows& m_projectFiles;
    ExportFlows& m_exports;
};

}
