/*
 * Moves the window between project files while keeping the mark on the open file in step with the
 * open project. OpenProject builds a new editor from the file through readProject and
 * parseProject, and makes it current only once the whole file has been read. Opening or saving
 * under another path takes a mark first and moves it into m_projectMark only after the read or
 * write has succeeded, so a failure leaves the former mark in force. OnProjectChanged drops a mark
 * that no longer fits, and CheckPresentation uses up the flag that OpenProject sets.
 */
#include "QuillonLib/Views/MainWindow/ProjectFileFlows.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr StringRef OpenCaption = "プロジェクトファイルを開く";

NativeFileDialog::Filter projectFilter()
{
    return {"Sprevik プロジェクトファイル (*.qln)", "qln"};
}

// Throws instead of returning null, so it belongs inside a reportFailure step, where the exception
// becomes a message. Callers may use GetProject() on the result without checking it again.
std::shared_ptr<ProjectEditor> requireEditor()
{
    auto editor = CurrentEditor();
    if (!editor)
        ZORLIN_THROW(InvalidOperationException("編集対象がありません"));
    if (!editor->GetProject())
        ZORLIN_THROW(InvalidOperationException("project is empty"));
    return editor;
}

std::shared_ptr<ProjectEditor> parseProject(const Path& file)
{
    // Read outside the try block, so a failure to get at the text keeps its own type and wording
    // and is not relabelled as damage here.
    const ProjectFileText document = ReadProjectFileText(file);
    auto editor = std::make_shared<ProjectEditor>(QuillonApplication::GetInstance().SpeechController);
    // The reader calls a value of the wrong kind, or a document that holds no project, a misuse.
    const auto damaged = [](const std::exception& exception) {
        return InvalidFormatException(String("faile to read project file: ") + exception.what());
    };
    try {
        editor->OpenProject(document, file);
    } catch (const ProjectScriptTooLongException&) {
        // Passed on unchanged and caught ahead of the other clauses, so that an overlong script is
        // not reported as a damaged file and readProject can word it separately.
        throw;
    } catch (const InvalidOperationException& exception) {
        ZORLIN_THROW(damaged(exception));
    } catch (const InvalidFormatException& exception) {
        ZORLIN_THROW(damaged(exception));
    }
    // A project without a presentation is refused here, since later steps such as SaveProjectAs
    // and checkPresentationExists work from its presentation path.
    if (!editor->GetProject()->PptFile)
        ZORLIN_THROW(InvalidFormatException("faile to read project file: it names no presentation"));
    return editor;
}

// A damaged file or one of another kind is named, with what it is when we know, before the detail. A sound file with
// more script than a project may hold is told so, with the bound that the editor tells as it refuses an edit.
std::shared_ptr<ProjectEditor> readProject(const Path& file)
{
    try {
        return parseProject(file);
    } catch (const ProjectScriptTooLongException&) {
        // The file is named in the text itself because OpenProject reports through reportFailure,
        // which passes no path along.
        ZORLIN_THROW(ProjectScriptTooLongException(String::Format(
            "「{}」を開けません。プロジェクト全体のセリフが長すぎます。{}", file, ProjectScriptBoundText)));
    } catch (const InvalidFormatException& exception) {
        // The hint is for a user who picked a presentation instead of a project. For other files
        // it is empty, and the message goes straight on to the detail.
        const StringRef hint = Ostrel::IsPresentationPackage(file)
            ? "プレゼンテーションは、.pptx形式で保存するとインポートできます。"
            : "";
        ZORLIN_THROW(InvalidFormatException(String::Format(
            "「{}」を開けません。ファイルが壊れているか、Sprevikのプロジェクトファイルではありません。{}\r\n{}", file,
            hint, exception.what())));
    }
}

}

// Yes counts only if the save went through: a failed save, or a cancelled file dialog for a
// project without a path, returns false, and the caller must keep the project open.
bool ProjectFileFlows::ConfirmSaveChanges()
{
    const auto editor = CurrentEditor();
    if (!editor || !editor->HasUnsavedChanges())
        return true;

    const auto answer = Application::ShowMessageBox(&window(), "未保存の編集内容があります。編集を保存しますか？",
        ProductTitle, Icon::Question, MessageBoxButtons::YesNoCancel);
    // Only an outright No gives up the edits; a question that could not be shown does not.
    return answer == MessageBoxResult::Yes ? SaveProject() : answer == MessageBoxResult::No;
}

void ProjectFileFlows::OpenProjectWithDialog()
{
    // This has to come first, because OpenProject replaces the open project without asking.
    if (!ConfirmSaveChanges())
        return;

    NativeOpenFileDialog dialog;
    dialog.AddFilter(projectFilter());
    dialog.initialFolder = CurrentPreferences().GetLastQlnOpenDirPath();
    if (const auto file = chooseFile(dialog)) {
        CurrentPreferences().SetLastQlnOpenDirPath(file->GetParent().ToString());
        OpenProject(*file);
    }
}

void ProjectFileFlows::OpenProject(const Path& file)
{
    if (!FileSystem::IsFile(file)) {
        tell(OpenCaption, String::Format("プロジェクトファイルが見つかりません。{}", file), Icon::Warning);
        return;
    }
    // The project that this window has open is read again, as the advice about a missing presentation asks: that
    // also draws its slides anew. Only another running program's mark refuses the file.
    std::optional<ProjectMark> mark;
    if (!m_projectMark.IsFor(file)) {
        mark = takeMark(file);
        if (!mark)
            return;
    }

    // The order inside the step matters. readProject may throw, and then neither the mark nor the
    // current editor has been touched, while the newly taken mark ends with the local variable.
    // The mark is in place before the editor is made current, so that it already fits when
    // OnProjectChanged compares the two.
    const bool isOpened = reportFailure([&] {
        const auto editor = readProject(file);
        if (mark)
            m_projectMark = std::move(*mark);
        // Set only after a successful read, and cleared by the next CheckPresentation.
        m_isOpenedFromFile = true;
        QuillonApplication::GetInstance().SetProjectEditor(editor);
        CurrentPreferences().AddRecentProject(editor->GetProject()->FilePath);
    });
    if (!isOpened)
        window().UpdatePanelStructure();
}

// An empty result means that the user has already been told, so callers just stop. A mark that
// covers no file still counts as success and lets the work go on.
std::optional<ProjectMark> ProjectFileFlows::takeMark(const Path& file) const
{
    auto mark = ProjectMark::Take(file);
    if (!mark)
        ShowErrorMessageBox(nullptr, String::Format("このプロジェクトファイルはすでに開かれています。{}", file));
    return mark;
}

bool ProjectFileFlows::SaveProject()
{
    const auto project = CurrentProject();
    // A project that has never been saved has no path to write to, so the user chooses one.
    // Without any project the code goes on to requireEditor, whose exception is then shown as the
    // failure.
    if (project && project->FilePath.IsEmpty())
        return SaveProjectAs();

    return ReportFailure(
        window(),
        [&] {
            const auto editor = requireEditor();
            editor->SaveProject(editor->GetProject()->GetFilePath());
            window().UpdateTitle();
        },
        project ? project->GetFilePath() : Path());
}

// Works in two reported stages: choosing the file, where no path is known yet, and writing it,
// where a failure can name the chosen path.
bool ProjectFileFlows::SaveProjectAs()
{
    EditorPtr editor;
    std::optional<Path> file;
    const bool isChosen = reportFailure([&] {
        editor = requireEditor();
        NativeSaveFileDialog dialog;
        dialog.AddFilter(projectFilter());
        // Only a project without a file gets suggestions, taken from its presentation: for
        // talks/intro.pptx the dialog starts in talks with the name intro.
        if (const QlnProject& project = *editor->GetProject(); project.FilePath.IsEmpty()) {
            dialog.initialFolder = project.GetPptFilePath().GetParent();
            dialog.defaultFileName = project.GetPptFilePath().GetFileNameWithoutExtension();
        }
        file = chooseFile(dialog);
    });
    // Cancelling is no failure: isChosen is then true and file is empty, so both need testing.
    if (!isChosen || !file)
        return false;
    // ReportFailure returns true whenever the step does not throw, also when saveAs returned false
    // because the file is marked elsewhere. The real result therefore travels in its own variable.
    bool isSaved = false;
    ReportFailure(
        window(), [&] { isSaved = saveAs(*editor, *file); }, *file);
    return isSaved;
}

bool ProjectFileFlows::saveAs(ProjectEditor& editor, const Path& file)
{
    // Holds the mark on the new path until the write is done. If SaveProject throws, this mark
    // ends here and m_projectMark still covers the former file. Saving onto the file that is
    // already marked takes no second mark.
    std::optional<ProjectMark> newMark;
    if (!m_projectMark.IsFor(file)) {
        newMark = takeMark(file);
        if (!newMark)
            return false;
    }
    editor.SaveProject(file);
    if (newMark)
        m_projectMark = std::move(*newMark);

    CurrentPreferences().AddRecentProject(editor.GetProject()->FilePath);
    window().UpdateTitle();
    return true;
}

// Keeps the mark when the new project lives in the marked file, as after OpenProject. Otherwise
// assigning an empty mark releases the file for other programs.
void ProjectFileFlows::OnProjectChanged()
{
    if (const auto project = CurrentProject(); !project || !m_projectMark.IsFor(project->FilePath))
        m_projectMark = {};
}

void ProjectFileFlows::CheckPresentation(const std::function<void()>& checkUpdates)
{
    // The exchange clears the flag before the call, so the update check runs once per opening and
    // not again on a later call.
    if (std::exchange(m_isOpenedFromFile, false))
        checkUpdates();
    // Fetched after checkUpdates, so that the check applies to whatever project is open once that
    // has returned.
    const auto editor = CurrentEditor();
    if (!editor)
        return;
    // Blank slides are never left unexplained.
    const StringRef consequence = editor->IsMissingSlideImages()
        ? "スライドの画像もないため、プレゼンテーションファイルを配置してプロジェクトを開き直すまで、"
          "スライドは表示されません。開き直すと、画像はプレゼンテーションファイルから作り直されます。"
        : "";
    checkPresentationExists(*editor, OpenCaption, consequence);
}

}
