/*
 * Brings a presentation file into the application as a project and keeps the open project in step
 * with that file. An import builds a new editor in the background, asks for the import settings,
 * and makes the editor current only once they are confirmed. A sync reloads the slides of the
 * current editor, then offers to capture the preview video again. When a project is checked for
 * updates, missing slide images are restored first, and the file's write time then decides which
 * question is asked. Long steps run behind a progress dialog, and their results arrive in
 * callbacks that hold the editor by shared pointer.
 */
#include "QuillonLib/Views/MainWindow/PresentationFlows.h"

#include "Ostrel/Presentation/PresentationProgram.h"
#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialog.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/ExportFlows.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "QuillonLib/Views/MainWindow/ProjectFileFlows.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr StringRef SyncCaption = "プレゼンテーションファイルと同期";
constexpr StringRef ImportCaption = "プレゼンテーションファイルのインポート";

// Of a presentation file only: a device in its place has no changes to take over.
std::optional<std::int64_t> findLastWriteTime(const Path& file)
{
    if (!FileSystem::IsRegularFile(file))
        return std::nullopt;
    // The file can vanish or become unreadable after the check above. No time is answered then,
    // and askAboutUpdates asks nothing.
    try {
        return Ostrel::GetFileLastWriteTime(file);
    } catch (const IOException&) {
        return std::nullopt;
    }
}

}

void PresentationFlows::ImportPptWithDialog()
{
    // Asked before the file dialog, so a user who keeps the open project is not made to choose a
    // file first.
    if (!m_projectFiles.ConfirmSaveChanges())
        return;

    NativeOpenFileDialog dialog;
    dialog.AddFilter({"PowerPoint プレゼンテーション (*.ppt, *.pptx)", "ppt|pptx"});
    dialog.initialFolder = CurrentPreferences().GetLastPptOpenDirPath();
    if (const auto file = chooseFile(dialog)) {
        ImportPpt(*file);
        // Changed only when a file was chosen; cancelling the dialog keeps the earlier folder.
        // Whether the import succeeded is not considered.
        CurrentPreferences().SetLastPptOpenDirPath(file->GetParent().ToString());
    }
}

void PresentationFlows::ImportPpt(const Path& file)
{
    // Gives the window its start page, so that it is not empty behind the progress dialog.
    if (!CurrentEditor())
        window().UpdatePanelStructure();

    // The result, the error text and the retry flag are shared between the callbacks that fill
    // them and onFinished, which reads them when the dialog ends. The callbacks copy the pointers,
    // so the values outlive this call. The start function itself captures by reference and so must
    // run before ImportPpt returns.
    const auto imported = std::make_shared<EditorPtr>();
    const auto error = std::make_shared<String>();
    const auto mayTryAgain = std::make_shared<bool>(false);
    const AsyncDialog::HandleTask start = [&](ProgressInfo& progress, AsyncHandle* dialog) {
        const auto onSuccess = [imported, dialog](EditorPtr editor) {
            *imported = std::move(editor);
            // Comes after the editor is stored, because finishing leads to onFinished, which
            // dereferences it.
            dialog->Finish(Succeeded);
        };
        const auto onError = [error, mayTryAgain, dialog, &progress](const QuillonApplication::ImportFailure& failure) {
            Logger::Error(failure.text);
            // The text of a cancellation only names the operation, which means nothing to the user.
            if (!progress.IsCanceled()) {
                *error = failure.text;
                *mayTryAgain = failure.isProgramFailure;
            }
            dialog->Finish(Failed);
        };
        QuillonApplication::CreateProjectFromPPT(file, progress, onSuccess, onError);
    };
    // A success leads to the import settings, unless the user chose to import again because of
    // missing images. A program failure offers another try, and other failures are just shown.
    // After a cancellation the retry flag is still false, so no new try is offered.
    const auto onFinished = [this, imported, mayTryAgain, file](const Outcome& outcome) {
        if (outcome.HasSucceeded) {
            if (!offerToImportAgain(file, **imported))
                askImportSettings(*imported);
        } else if (*mayTryAgain) {
            const String question = String::Format(
                "「{}」を読み込めませんでした。\r\n{}\r\nもう一度読み込みますか？", file.GetFileName(), outcome.Error);
            // Starts a whole new import with fresh shared values; nothing of the failed one is
            // reused.
            if (ask(ImportCaption, question, Icon::Warning))
                ImportPpt(file);
        } else {
            showError(outcome.Error, QM_ERR_FailedToReadPpt);
        }
    };
    AsyncDialog::Start(&window(), start, completeWith(error, onFinished),
        {.title = String(ProductTitle), .barStyle = ProgressBar::Style::Indeterminate});
}

// True means that another import has been started, so the caller must drop this editor. False
// means to go on with it, either because its images are complete or because the user accepts that
// some are missing.
bool PresentationFlows::offerToImportAgain(const Path& file, const ProjectEditor& editor)
{
    const String& failure = editor.GetSlideImageFailure();
    if (failure.empty())
        return false;
    const String question = String::Format("「{}」のスライドの画像を作成できませんでした。\r\n"
                                           "もう一度読み込みますか？「いいえ」を選ぶと、画像なしで続けます。\r\n{}",
        file.GetFileName(), failure);
    if (!ask(ImportCaption, question, Icon::Warning))
        return false;
    ImportPpt(file);
    return true;
}

void PresentationFlows::askImportSettings(const EditorPtr& editor)
{
    // Only a warning: the import goes on after it.
    if (editor->GetProject()->HasMediaShapes()) {
        tell(ImportCaption,
            "このプレゼンテーションには、音声や動画が使用されています。"
            "Sprevikでは、音声・動画付きのスライドの利用は非推奨です。"
            "プレビュー再生やプレゼンテーションの録画が正しく動作しない可能性があります。",
            Icon::Warning);
    }
    try {
        // The new editor is not the current one yet. If the dialog ends with anything but
        // Confirmed, finishImport does not run, and the project that was open before stays open.
        showDialog(MakePtr<ImportSettingDialog>(editor, editor->GetProject()), [this, editor](int result) {
            if (result == FixedDialog::Confirmed)
                finishImport(editor);
        });
    } catch (const std::exception& exception) {
        showError(String::Format("インポート設定ダイアログの初期化に失敗しました:{}", exception.what()));
    }
}

void PresentationFlows::finishImport(const EditorPtr& editor)
{
    const auto settings = editor->GetProject()->ImportSetting;
    // Kept in the preferences, apart from the project, under the key that the dialog defines for
    // the last settings used.
    CurrentPreferences().Settings[ImportSettingDialog::LastSettingsKey] = settings->ToValue();

    editor->CreateInitialScripts();
    editor->StartLoadSoundFiles();
    editor->StartPredictAll();
    // Must come before the capture below, which is handed no editor and so needs the imported one
    // to be current.
    QuillonApplication::GetInstance().SetProjectEditor(editor);

    if (settings->SkipPreviewVideo)
        editor->OpenPptVideoAndLogFile();
    else
        m_exports.CapturePresentationWithoutVoice();
}

// Does nothing without an open project, or when the check of the presentation file fails.
void PresentationFlows::OpenPptx()
{
    const auto editor = CurrentEditor();
    if (!editor || !checkPresentationExists(*editor, "プレゼンテーションファイルを編集"))
        return;
    // Not through the desktop's "open": a project from elsewhere may name any file, such as a program.
    reportFailure([&] { Ostrel::PresentationProgram::Find().OpenForEditing(editor->GetProject()->GetPptFilePath()); });
}

void PresentationFlows::SyncPptx(Confirmation confirmation)
{
    constexpr StringRef Question = "最新のプレゼンテーションファイルの内容を反映させます。\r\n"
                                   "この操作によって、「元に戻す・やり直し」の履歴が削除されます。\r\n"
                                   "同期処理を実行しますか？";
    const auto editor = CurrentEditor();
    if (!editor || !checkPresentationExists(*editor, SyncCaption))
        return;
    // Skip is for a caller that has just put its own question, such as askAboutUpdates; the
    // history is cleared all the same.
    if (confirmation == Confirmation::Ask && !ask(SyncCaption, Question))
        return;

    // The preview is told to stop before the reload changes the slides underneath it.
    editor->RequestPreviewStop();
    // The deck is only read, so the text names it, not the copy and the images that a full disk stops.
    const String failure
        = String::Format("「{}」と同期できませんでした。", editor->GetProject()->GetPptFilePath().GetFileName());
    // The callbacks hold the editor by value, which keeps it alive until the sync ends, even if
    // another project becomes current.
    runWithProgress(
        {.title = String(SyncCaption), .barStyle = ProgressBar::Style::Indeterminate},
        [editor](ProgressInfo& progress) { editor->ReloadPptSlide(progress); },
        [this, editor](const Outcome& outcome) {
            if (outcome.HasSucceeded)
                finishSync(*editor);
            else
                showError(outcome.Error, QM_ERR_FailedToReadPpt);
        },
        [failure](const std::exception& exception) { return ExplainFailure(exception, {}, failure); });
}

void PresentationFlows::finishSync(ProjectEditor& editor)
{
    // Carries out what the question in SyncPptx announced: edits made before the sync can no
    // longer be undone.
    editor.GetCommandManager().Clear();
    editor.RefreshSlidesAfterSync();
    window().UpdateTitle();

    // There is nothing to make again where the preview video is not, as in a project from another account.
    const QlnProject& project = *editor.GetProject();
    // The question stands last in the condition, so it appears only when a capture would really
    // follow. If it is not asked or is declined, just the thumbnails are updated.
    if (!project.ImportSetting->SkipPreviewVideo && HasAnyPreviewVideo(project)
        && ask(SyncCaption, "プレビュー用動画を再生成しますか？この操作には時間がかかります。"))
        m_exports.CapturePresentationWithoutVoice();
    else
        editor.StartUpdateSlideThumbnailes();
}

// Both branches lead to the questions about updates: restoreSlideImages asks them itself when it
// ends, whatever its outcome, provided that the project is still the current one.
void PresentationFlows::CheckPresentationUpdates()
{
    const auto editor = CurrentEditor();
    // Unasked and first: without its images the project shows blank slides, and the questions need them to be seen.
    // Without the presentation, the check of the opening says what to do.
    if (editor && editor->IsMissingSlideImages() && FileSystem::IsRegularFile(editor->GetProject()->GetPptFilePath()))
        restoreSlideImages(editor);
    else
        askAboutUpdates();
}

void PresentationFlows::restoreSlideImages(const EditorPtr& editor)
{
    const String failure = String::Format(
        "「{}」からスライドの画像を作成できませんでした。", editor->GetProject()->GetPptFilePath().GetFileName());
    runWithProgress(
        {.title = String(ProductTitle), .barStyle = ProgressBar::Style::Indeterminate},
        [editor](ProgressInfo& progress) { editor->RestoreSlideImages(progress); },
        [this, editor](const Outcome& outcome) {
            // What was drawn before a failure is shown too.
            editor->OpenPptVideoAndLogFile();
            // A cancellation arrives with an empty text, since the last callback answers an empty
            // string for it, so a text here means a real failure. After a cancellation the notice
            // appears only if images are still missing.
            if (!outcome.HasSucceeded && !outcome.Error.empty())
                showError(outcome.Error);
            else if (!outcome.HasSucceeded && editor->IsMissingSlideImages())
                tell(ProductTitle,
                    "スライドの画像の作成を中止したため、画像のないスライドは表示されません。"
                    "プロジェクトを開き直すと、画像はプレゼンテーションファイルから作り直されます。",
                    Icon::Information);
            // Another project may have been opened in the meantime, and the questions concern
            // whichever is current.
            if (CurrentEditor() == editor)
                askAboutUpdates();
        },
        [failure](const std::exception& exception) {
            // The user knows of a cancellation, and its text only names the operation.
            return dynamic_cast<const CanceledException*>(&exception) ? String()
                                                                      : ExplainFailure(exception, {}, failure);
        });
}

void PresentationFlows::askAboutUpdates()
{
    constexpr StringRef SyncQuestion = "プレゼンテーションファイルに更新があります。\r\n"
                                       "最新のプレゼンテーションファイルの内容を反映させますか？";
    constexpr StringRef CaptureQuestion = "プレゼンテーションファイルよりも古いプレビュー用動画が読み込まれています。"
                                          "再キャプチャを行いますか？この操作には時間がかかります。";
    const auto project = CurrentProject();
    // No time means that there is no project or no readable presentation file, and so nothing to
    // compare with.
    const auto writeTime = project ? findLastWriteTime(project->GetPptFilePath()) : std::nullopt;
    if (!writeTime)
        return;

    // A video that is not here, as in a project from another account, is no older than anything.
    const bool hasOutdatedVideo = project->EditVideoPptSlideTime > 0 && project->EditVideoPptSlideTime < *writeTime
        && HasAnyPreviewVideo(*project);
    // At most one question is asked. With slides from time 100, a video from 120 and a file from
    // 150, the sync is offered, and finishSync asks about the video later. With slides from 150
    // and the same video and file, only the new capture is offered. Equal times count as up to
    // date, and a video time of 0 does not count as outdated.
    if (project->PptSlideLastWriteTime < *writeTime) {
        if (ask(SyncCaption, SyncQuestion))
            SyncPptx(Confirmation::Skip);
    } else if (hasOutdatedVideo && !project->ImportSetting->SkipPreviewVideo) {
        if (ask("プレビュー用動画の再キャプチャ", CaptureQuestion))
            m_exports.CapturePresentationWithoutVoice();
    }
}

}
