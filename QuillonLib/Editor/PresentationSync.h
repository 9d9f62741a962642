#pragma once

#include "QuillonLib/Editor/PresentationFile.h"

namespace Quillon {

class ProjectEditor;

/// Keeps a project in step with its presentation file. A slide that MatchSlides finds again keeps all that the
/// user has written for it, a new one gets initial blocks, and the rest are dropped.
class PresentationSync {
public:
    explicit PresentationSync(ProjectEditor& editor);

    void CheckSlideLastWriteTime();
    /// For a project that has just been read. A presentation file whose time differs from the project's, but which
    /// holds what the project was read from, such as a copy, is no change: the project takes the file's time, and so
    /// does its preview video where it was of the same file. Never throws.
    void TakeTimeOfUnchangedFile();
    void UpdatePPTFile(const Zorlin::Path& file);
    /// For a worker. It leaves the project alone, and posts what it has read to the GUI thread.
    /// Throws CanceledException, with nothing changed, when the user has cancelled meanwhile.
    void ReloadPptSlide(Zorlin::ProgressInfo& progress);
    /// For a worker: draws the images of the slides anew from the presentation file. Where the project holds no
    /// digest and the file, of another time, reads as the project's slides, the project takes its time and digest.
    void RestoreSlideImages(Zorlin::ProgressInfo& progress);
    /// Merges what was read into the project; false when nothing was.
    bool Merge();

    /// The file's time as last seen; 0 makes the next check report a change.
    std::int64_t LastWriteTime = 0;

private:
    void markSlideChanges();
    void takeTimeOfSameSlides(const PptObjects::PptPresensation& read, std::int64_t time);

    ProjectEditor& m_editor;
    Snapshot m_pendingPresentation;
};

}
