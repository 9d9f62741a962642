#pragma once

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

class AutoPresentationCapture;
class WorkingCopy;

/// Prepares and starts the recordings of a project's slide show, one at a time.
class ProjectRecorder {
public:
    struct Callbacks {
        ProjectEditor::FinishedCallback OnFinished;
        ProjectEditor::ErrorCallback OnError;
    };

    ProjectRecorder(ProjectEditor& editor, SlidePictures& pictures, std::shared_ptr<KanteloController> controller);

    /// Every slide of a working copy, hidden ones too, without narration. The copy is made on a worker; what stops it
    /// comes through OnError, with no text for a cancellation.
    void RecordPreviewVideo(const Callbacks& callbacks, Zorlin::ProgressInfo& progress);

    /// For a worker. Without narrators the voice steps get no samples.
    AutoCaptureScript CreateScript(Zorlin::ProgressInfo& progress) const;
    void Record(const Zorlin::Path& file, Zorlin::SizeI size, std::shared_ptr<ExportContainerFormat> format,
        const AutoCaptureScript& steps, const Callbacks& callbacks, Zorlin::ProgressInfo& progress);

private:
    QlnProject& requireProject() const;
    void requireIdle() const;
    void watch(std::shared_ptr<AutoPresentationCapture> capture, const Callbacks& callbacks);
    void startPreviewVideo(const std::shared_ptr<const WorkingCopy>& workingCopy, Zorlin::StringRef digest,
        AutoCaptureScript steps, const Callbacks& callbacks, Zorlin::ProgressInfo& progress);
    void acceptPreviewVideo(const WorkingCopy& workingCopy, Zorlin::StringRef digest,
        const ProjectEditor::CaptureResult& recorded, const Zorlin::Path& video);

    ProjectEditor& m_editor;
    SlidePictures& m_pictures;
    const std::shared_ptr<KanteloController> m_controller;
    std::shared_ptr<AutoPresentationCapture> m_currentCapture;
    /// While the deck is copied for a preview recording.
    bool m_isPreparing = false;
};

}
