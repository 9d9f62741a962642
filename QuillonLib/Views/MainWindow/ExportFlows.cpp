/*
 * Takes a project to its preview video, its final video or its narrated copy through a chain of
 * checks, dialogs, work with progress and completion callbacks, where a step that fails or is
 * declined ends the chain. Both videos are captured through record(), which covers the screen work
 * with a modal window and turns its end into an Outcome. The final video hands one shared VideoJob
 * from the choice of file through the preparation to the capture, and the callbacks hold it, so it
 * lives as long as one of them may still come. Two flags join a refused close of the main window
 * to the end of the preview pass.
 */
#include "QuillonLib/Views/MainWindow/ExportFlows.h"

#include "QuillonLib/App/Shell.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Capture/ExportContainerFormat.h"
#include "QuillonLib/Capture/RecordedOutput.h"
#include "QuillonLib/Capture/RecordingStop.h"
#include "QuillonLib/Capture/ShowSounds.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Dialogs/ExportSettingDialog.h"
#include "QuillonLib/Views/Dialogs/PresentationCaptureProtectWindow.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileIdentity.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

// What one export of a video carries from step to step.
struct ExportFlows::VideoJob {
    EditorPtr Editor;
    SizeI Size;
    std::shared_ptr<ExportContainerFormat> Format;
    // Set by chooseVideoFile; the script and the text after it are set by prepareVideo, so they
    // mean nothing before that step has succeeded.
    Path File = {};
    AutoCaptureScript Steps = {};
    /// Names the slides whose sounds the recording cannot play; empty when it plays them all.
    String SilentSounds = {};
};

// What the window over a recording says, and the label of the button with which the user ends it
// early.
struct ExportFlows::RecordingTexts {
    StringRef Message;
    StringRef Button;
};

namespace {

constexpr StringRef PreviewCaption = "プレビュー用動画のキャプチャ";
constexpr StringRef NarratedCopyCaption = "音声を埋め込んだファイルの保存";
constexpr StringRef NarratedCopyFailure = "プレゼンテーションファイルの保存に失敗しました";

// Fills in what the dialog has not been given, after the project file or, before there is one, the presentation.
void proposeFile(NativeFileDialog& dialog, const QlnProject& project, StringRef nameSuffix)
{
    const Path model = project.FilePath.IsEmpty() ? project.GetPptFilePath() : project.FilePath;
    // Folder and name are filled in separately and only where empty, so what an earlier export
    // left behind wins over the proposal.
    if (dialog.initialFolder.IsEmpty())
        dialog.initialFolder = model.GetParent();
    // For a model named talk.pptx and the suffix of the narrated copy this gives "talk_ナレ付". A
    // remembered name is not touched, so the suffix is not added a second time.
    if (dialog.defaultFileName.empty() && !model.IsEmpty())
        dialog.defaultFileName = model.GetFileNameWithoutExtension() + nameSuffix;
}

// Gives -1 both when there is no format and when the format has no selected bitrate, so the stored
// setting is a number in either case.
int selectedBitrate(const auto& format)
{
    return format && format->SelectedBitrate ? format->SelectedBitrate->BitsPerSecond : -1;
}

void storeCaptureSettings(SizeI size, const ExportContainerFormat& format, const Path& folder)
{
    Preferences& preferences = CurrentPreferences();
    preferences.SetLastCaptureDirPath(folder.ToString());

    // A missing entry, or one of another kind, becomes an empty object before members are set on
    // it. An existing object keeps its other members.
    Value& settings = preferences.Settings["FullCaptureSettings"];
    if (!settings.IsObject())
        settings = Value::CreateObject();
    settings["VideoSize"] = size.As<float>();
    settings["VideoBitrate"] = selectedBitrate(format.SelectedVideoFormat);
    settings["AudioBitrate"] = selectedBitrate(format.SelectedAudioFormat);
    settings["SaveDir"] = folder.ToString();

    // Listeners hear of the change before it is saved. The main window is one of them and has the
    // current editor start updating its slide thumbnails.
    preferences.SettingsChanged.Fire();
    preferences.SaveAndTell();
}

}

// The checks run in this order and stop at the first that fails, so the later ones can count on a
// presentation that exists and is in step with the project.
bool ExportFlows::checkReadyForExport(ProjectEditor& editor, StringRef caption) const
{
    return checkPresentationExists(editor, caption)
        && checkSynchronised(
            editor, caption, "プレゼンテーションファイルに更新があります。録画の前に、最新の内容を反映させてください。")
        && checkClickCountErrors() && checkSpeechLimits();
}

void ExportFlows::offerFolder(StringRef question, const Path& file, Icon icon) const
{
    if (ask(ProductTitle, question, icon))
        ShowInExplorer(file);
}

// Joins a capture that reports through two callbacks to a window that knows one Finish. The error
// text travels beside it in a shared string, which the completion gets as well. A failure whose
// text stayed empty is therefore taken by the callers for a stop by the user, not for an error.
void ExportFlows::record(
    const RecordingTexts& texts, double estimatedSeconds, const StartRecording& start, Completion onFinished) const
{
    const auto error = std::make_shared<String>();
    // The task refers to this method's parameters and locals, so it has to run before Start
    // returns. The callbacks that it hands to the capture come later and hold copies instead.
    const auto task = [&](ProgressInfo& progress, AsyncHandle* progressWindow) {
        const auto onError = [error, progressWindow](const String& text) {
            *error = text;
            // Finishing comes after the text is stored, because the completion reads it.
            progressWindow->Finish(Failed);
        };
        start([progressWindow] { progressWindow->Finish(Succeeded); }, onError, progress);
    };
    PresentationCaptureProtectWindow::Start(
        &window(), task, completeWith(error, std::move(onFinished)), texts.Message, texts.Button, estimatedSeconds);
}

// The preview video

void ExportFlows::CapturePresentationWithoutVoice()
{
    const auto editor = CurrentEditor();
    if (!editor)
        ZORLIN_NOT_IMPLEMENTED();

    // The check for an editor stands outside, so a missing project throws to the caller, while a
    // failure from here on is reported to the user.
    reportFailure([&] {
        constexpr StringRef Outdated = "プレゼンテーションファイルに更新があります。最新の内容を反映させてください。";
        if (!checkPresentationExists(*editor, PreviewCaption) || !checkSynchronised(*editor, PreviewCaption, Outdated))
            return;
        editor->RequestPreviewStop();
        // Until finishPreviewCapture, which a pass that cannot start never reaches.
        m_isPreviewPassRunning = true;
        // Clears the flag if record throws; once the capture is under way, Dismiss leaves that to
        // finishPreviewCapture. A flag left set would let a refused close cancel the recording of
        // the final video, which is covered by the same class of window.
        ScopeGuard unlessStarted([this] { m_isPreviewPassRunning = false; });
        record({"プレビュー用動画を録画中です\r\nこの処理はスキップ出来ます", "スキップ"}, 0,
            std::bind_front(&ProjectEditor::CapturePresentationWithoutVoice, editor),
            [this, editor](const Outcome& outcome) { finishPreviewCapture(*editor, outcome); });
        unlessStarted.Dismiss();
    });
}

// Both conditions count: the flag tells the preview pass from a final recording under the same
// class of window, and the cast makes sure that the modal frame in front is that window. The close
// itself waits for finishPreviewCapture.
void ExportFlows::CloseAfterPreviewPass()
{
    auto* const veil = dynamic_cast<PresentationCaptureProtectWindow*>(GUIManager::GetInstance().GetModalFrame());
    if (!m_isPreviewPassRunning || !veil)
        return;
    // Set before Cancel, so that the completion finds the request however soon it comes.
    m_closesAfterPreviewPass = true;
    veil->Cancel();
}

void ExportFlows::finishPreviewCapture(ProjectEditor& editor, const Outcome& outcome)
{
    m_isPreviewPassRunning = false;
    // Reads and clears the request in one step, so that it cannot close the window after a later
    // pass.
    const bool closes = std::exchange(m_closesAfterPreviewPass, false);
    if (outcome.HasSucceeded) {
        editor.OpenPptVideoAndLogFile();
    } else {
        // The user who closed the window knows why the pass stopped.
        if (outcome.Error.empty() && !closes)
            tell(PreviewCaption, "プレゼンテーションの録画をスキップしました", Icon::Information);
        else if (!outcome.Error.empty())
            showError(outcome.Error);
        editor.WakePreviewThread();
    }
    window().UpdateTitle();
    // Comes last, since closing leads to the question about unsaved changes and may end the window
    // that these flows belong to. An error has been shown by then, and does not stop the close.
    if (closes)
        window().CloseButton();
}

// The final video

void ExportFlows::ExportVideoByFullCapture()
{
    const auto editor = CurrentEditor();
    if (!editor)
        ZORLIN_NOT_IMPLEMENTED();
    if (!checkReadyForExport(*editor, "プレゼンテーションの録画（動画の保存）"))
        return;

    // All that the computer plays ends up in the video.
    editor->RequestPreviewStop();
    // The callback below holds the dialog too, because the size and the format are read from it
    // once it has been confirmed.
    const auto dialog = MakePtr<ExportSettingDialog>(editor);
    showDialog(dialog, [this, editor, dialog](int result) {
        if (result != FixedDialog::Confirmed)
            return;
        const auto job = std::make_shared<VideoJob>(
            VideoJob{editor, {dialog->VideoWidth, dialog->VideoHeight}, dialog->ContainerFormat});
        // A cancelled file dialog skips the question about the sound. Cancelling at that question
        // ends the export as well, but the folder, the name and the quality are already
        // remembered.
        if (chooseVideoFile(*job) && confirmAudibleOutput())
            prepareVideo(job);
    });
}

bool ExportFlows::chooseVideoFile(VideoJob& job) const
{
    QlnProject& project = *job.Editor->GetProject();
    NativeSaveFileDialog dialog;
    dialog.AddFilter({"動画ファイル(*.mp4)", "mp4"});
    dialog.initialFolder = CurrentPreferences().GetLastCaptureDirPath();
    dialog.defaultFileName = project.LastCaptureFileName;
    proposeFile(dialog, project, "");
    const auto file = chooseFile(dialog);
    if (!file)
        return false;

    // From here on a file has been chosen; a cancelled dialog has left the job, the project and
    // the preferences as they were.
    job.File = *file;
    project.LastCaptureFileName = file->GetFileNameWithoutExtension();
    storeCaptureSettings(job.Size, *job.Format, file->GetParent());
    return true;
}

bool ExportFlows::confirmAudibleOutput() const
{
    const std::optional<OutputWarning> warning = FindRecordedOutputWarning();
    if (!warning)
        return true;
    const String question = String(warning->Text) + "\r\n" + warning->Remedy
        + "録画する場合は「はい」、このまま録画する場合は「いいえ」、録画を中止する場合は「キャンセル」をクリックしてく"
          "ださい。";
    const auto answer
        = Application::ShowMessageBox(&window(), question, ProductTitle, Icon::Warning, MessageBoxButtons::YesNoCancel);
    // "Yes" applies the remedy first, and the export goes on only if reportFailure returns true
    // for it.
    if (answer == MessageBoxResult::Yes)
        return reportFailure(RestoreRecordedOutput);
    // "No" records with the output as it is; Cancel, like any other result, gives false.
    return answer == MessageBoxResult::No;
}

void ExportFlows::prepareVideo(const std::shared_ptr<VideoJob>& job) const
{
    runWithProgress(
        {.title = String(ProductTitle)},
        [job](ProgressInfo& progress) {
            // The work has no result of its own, so both findings go into the shared job, where
            // the completion picks them up.
            job->Steps = job->Editor->CreateAutoCaptureScript(progress);
            const QlnProject& project = *job->Editor->GetProject();
            // LibreOffice converts a ".ppt" first, and a Cancel ends that as it ends the look at the sounds.
            job->SilentSounds = ShowSounds::DescribeSilentSlidesOf(project.ResolvePath(project.PptFile), [&progress] {
                // This callback returns nothing by which it could ask for a stop, so it throws,
                // which makes the preparation end without success.
                if (progress.IsCanceled())
                    ZORLIN_THROW(CanceledException("録画の準備処理が中止されました"));
            });
        },
        [this, job](const Outcome& outcome) {
            // Refusing the question about silent slides ends the export without a further message.
            if (!outcome.HasSucceeded)
                showError(outcome.Error, "録画の準備処理が中止されたか、処理にエラーが発生しました");
            else if (confirmSilentSounds(*job))
                recordVideo(job);
        });
}

bool ExportFlows::confirmSilentSounds(const VideoJob& job) const
{
    if (job.SilentSounds.empty())
        return true;
    const String question = job.SilentSounds + "\r\nこのまま録画しますか？";
    return Application::ShowMessageBox(&window(), question, ProductTitle, Icon::Warning, MessageBoxButtons::OKCancel)
        == MessageBoxResult::OK;
}

void ExportFlows::recordVideo(const std::shared_ptr<VideoJob>& job) const
{
    // Refers to the caller's job, which is enough because record uses it during the call; the
    // completion below comes later and takes its own share of the job.
    const auto start = [&](auto onFinished, auto onError, ProgressInfo& progress) {
        job->Editor->CapturePresentation(job->File, job->Size, job->Format, job->Steps, onFinished, onError, progress);
    };
    record({"プレゼンテーションを録画中です\r\nPCを操作せず、完了までお待ちください", "キャンセル"},
        job->Editor->GetProject()->EstimateRecordingSeconds(), start, [this, job](const Outcome& outcome) {
            // The empty text needs its own case before the prefix test: it does not start with the
            // cancellation message and would otherwise end up in showError with nothing to say.
            if (outcome.HasSucceeded)
                offerVideoFolder(*job);
            else if (outcome.Error.empty())
                tell(ProductTitle, CancelledMessage, Icon::Information);
            // A cancellation that kept a part says where it is.
            else if (outcome.Error.starts_with(CancelledMessage))
                tell(ProductTitle, outcome.Error, Icon::Information);
            else
                showError(outcome.Error);
        });
}

// A video that cannot be heard in places is no plain success.
void ExportFlows::offerVideoFolder(const VideoJob& job) const
{
    // Begins with a line break because it is appended to either message. A sound warning replaces
    // the plain text of completion instead of following it.
    constexpr StringRef Question = "\r\n動画を保存したフォルダーを開きますか？";
    const String& soundWarning = job.Editor->GetProject()->RecordingSoundWarning;
    if (soundWarning.IsEmpty())
        offerFolder(String("プレゼンテーションの録画が完了しました。") + Question, job.File);
    else
        offerFolder(soundWarning + Question, job.File, Icon::Warning);
}

// The narrated copy

void ExportFlows::ExportEmbeddedPptx()
{
    const auto editor = CurrentEditor();
    if (!editor)
        ZORLIN_NOT_IMPLEMENTED();

    reportFailure([&] {
        // An editor without a project ends the export quietly, whereas having no editor at all
        // throws above.
        if (!editor->GetProject() || !checkReadyForExport(*editor, NarratedCopyCaption))
            return;
        if (const auto file = chooseNarratedCopyFile(*editor))
            writeNarratedCopy(editor, *file);
    });
}

std::optional<Path> ExportFlows::chooseNarratedCopyFile(ProjectEditor& editor) const
{
    QlnProject& project = *editor.GetProject();
    NativeSaveFileDialog dialog;
    dialog.AddFilter({"PowerPoint プレゼンテーション  (*.pptx)", "pptx"});
    dialog.initialFolder = CurrentPreferences().GetLastEmbExportDirPath();
    dialog.defaultFileName = project.LastEmbExportFileName;
    proposeFile(dialog, project, "_ナレ付");
    auto file = chooseFile(dialog);
    if (!file)
        return std::nullopt;
    // Tested before the choice is remembered, so a refused file is not proposed the next time.
    if (IsSameFile(*file, project.GetPptFilePath())) {
        tell(NarratedCopyCaption, "プロジェクトの対象のプレゼンテーションファイルに上書き保存することはできません。",
            Icon::Warning);
        return std::nullopt;
    }

    CurrentPreferences().SetLastEmbExportDirPath(file->GetParent().ToString());
    project.LastEmbExportFileName = file->GetFileNameWithoutExtension();
    return file;
}

void ExportFlows::writeNarratedCopy(const EditorPtr& editor, const Path& file) const
{
    // The effects and music left out, which the end names.
    const auto leftOut = std::make_shared<String>();
    runWithProgress(
        {.title = String(ProductTitle)},
        [editor, file, leftOut](
            ProgressInfo& progress) { *leftOut = editor->ExportEmbeddedAudioPresentation(file, progress); },
        [this, file, leftOut](const Outcome& outcome) {
            constexpr StringRef Done = "プレゼンテーションファイルの出力が完了しました。";
            constexpr StringRef Question = "\r\n保存したフォルダーを開きますか？";
            // A copy that leaves something out still counts as written, but its omissions are
            // listed and the icon becomes a warning.
            if (outcome.HasSucceeded && leftOut->IsEmpty())
                offerFolder(String(Done) + Question, file);
            else if (outcome.HasSucceeded)
                offerFolder(String(Done) + *leftOut + Question, file, Icon::Warning);
            else
                showError(outcome.Error, NarratedCopyFailure);
        },
        // The copy's sound is written aside first, so a full disk may be another than the copy's own.
        [file](const std::exception& exception) {
            // For a file named talk.pptx the text passed on is
            // "プレゼンテーションファイルの保存に失敗しました（「talk.pptx」）。", so the user sees which file was meant even
            // if the failure concerns another.
            return ExplainFailure(
                exception, {}, String::Format("{}（「{}」）。", NarratedCopyFailure, file.GetFileName()));
        });
}

}
