#pragma once

#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

/// Makes the files that come of a project: its preview video, the final video and the narrated copy.
/// Each operation throws Zorlin::NotImplementedException while no project is open, and reports any other failure.
class ExportFlows : public WindowFlow {
public:
    explicit ExportFlows(MainWindow& window)
        : WindowFlow(window)
    {
    }

    /// Records the silent video from which the editor takes its timing and its moving pictures.
    void CapturePresentationWithoutVoice();

    /// For a close of the window that came while it was disabled. During the timing pass, which the user may skip at
    /// any time, the pass is skipped and the window is then closed as by its close box; other work goes on.
    void CloseAfterPreviewPass();
    /// Asks for the quality and the file, synthesises the voices and records the show.
    void ExportVideoByFullCapture();
    /// Saves a copy of the presentation that plays its narration by itself.
    void ExportEmbeddedPptx();

private:
    struct VideoJob;
    struct RecordingTexts;
    using StartRecording = std::function<void(
        std::function<void()> onFinished, std::function<void(Zorlin::String)> onError, Zorlin::ProgressInfo&)>;

    bool checkReadyForExport(ProjectEditor& editor, Zorlin::StringRef caption) const;
    void offerFolder(Zorlin::StringRef question, const Zorlin::Path& file, Icon icon = Icon::Information) const;
    void record(
        const RecordingTexts& texts, double estimatedSeconds, const StartRecording& start, Completion onFinished) const;

    void finishPreviewCapture(ProjectEditor& editor, const Outcome& outcome);

    bool chooseVideoFile(VideoJob& job) const;
    /// Where the recording would be silent or too quiet to be heard, asks whether to unmute the output or raise its
    /// volume first. False when the user cancels.
    bool confirmAudibleOutput() const;
    /// Tells which slides' sounds the recording cannot play, and asks whether to record all the same.
    bool confirmSilentSounds(const VideoJob& job) const;
    void prepareVideo(const std::shared_ptr<VideoJob>& job) const;
    void recordVideo(const std::shared_ptr<VideoJob>& job) const;
    void offerVideoFolder(const VideoJob& job) const;

    std::optional<Zorlin::Path> chooseNarratedCopyFile(ProjectEditor& editor) const;
    void writeNarratedCopy(const EditorPtr& editor, const Zorlin::Path& file) const;

    bool m_isPreviewPassRunning = false;
    bool m_closesAfterPreviewPass = false;
};

}
