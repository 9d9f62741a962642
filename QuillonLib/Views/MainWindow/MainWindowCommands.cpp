// The main window's commands, with their default keys and the conditions under which they are enabled.

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

using BuiltIn = GUIManager::SpecialShortcutKeys;

// Resources/Settings/default_key_settings.qks repeats these, beside the GUI manager's own.
constexpr std::pair<StringRef, StringRef> DefaultKeys[]{
    {"ImportPPTFile", "Ctrl+N"},
    {"SaveProject", "Ctrl+S"},
    {"BulkOperations", "Ctrl+B"},
    {"PlayPause", "Ctrl+P"},
    {"PlayPause2", "Space"},
    {"PreviousSlide", "PageUp"},
    {"NextSlide", "PageDown"},
    {"Mute", "Alt+/"},
    {"TextSearch", "Ctrl+F"},
    {"TextReplace", "Ctrl+H"},
};

// The other conditions test this before they use CurrentEditor(), which is null while no project
// is open.
bool isProjectOpen()
{
    return CurrentEditor() != nullptr;
}

// The check for an open project comes first, so that the null editor is not followed; canRedo and
// isPlaying rely on the same order.
bool canUndo()
{
    return isProjectOpen() && CurrentEditor()->GetCommandManager().CanUndo();
}

bool canRedo()
{
    return isProjectOpen() && CurrentEditor()->GetCommandManager().CanRedo();
}

// Each test guards the one after it: a project may be missing, its current slide may be null, and
// the slide may have no active scripts.
bool hasActiveScripts()
{
    const auto project = CurrentProject();
    return project && project->CurrentSlide && !project->CurrentSlide->GetActiveScripts().IsEmpty();
}

bool hasPreviousSlide()
{
    const auto project = CurrentProject();
    return project && project->GetCurrentSlideIndex() != 0;
}

// Indexes start at 0, so with 5 slides the indexes 0 to 3 have a next slide and 4 has none.
bool hasNextSlide()
{
    const auto project = CurrentProject();
    return project && project->GetCurrentSlideIndex() < project->Slides.Count() - 1;
}

bool isPlaying()
{
    return isProjectOpen() && CurrentEditor()->IsPreviewPlaying();
}

// While a project is open, exactly one of canPlay and isPlaying holds; togglePlayPause depends on
// that.
bool canPlay()
{
    return isProjectOpen() && !isPlaying();
}

// The GUI manager supplies the action of these commands, and only the condition comes from here.
// They do not pass through addCommand, so its ReportFailure wrapper is not around them.
void addBuiltInCommand(Widget& window, BuiltIn kind, ActionEvent::Predicate isEnabled)
{
    window.GetShortcutActions().Add(
        GUIManager::GetInstance().CreateSpecialShortcutKeyAction(&window, kind, std::move(isEnabled)));
}

}

void MainWindow::createCommands()
{
    // The keys must be registered before the commands are added: addCommand looks its keys up by
    // the command's name, and addPreviewCommands dereferences those of "PlayPause2".
    for (const auto& [binding, keyText] : DefaultKeys)
        GUIManager::GetInstance().SetShortcutKey(binding, ShortcutKey::Parse(keyText));

    addFileCommands();
    addEditCommands();
    addClipboardCommands();
    addPreviewCommands();
    addApplicationCommands();
}

// The name serves both to find the command and to look up its keys, so "SaveProject" picks up
// Ctrl+S from DefaultKeys without being told. Renaming a command means renaming its entry there
// too.
void MainWindow::addCommand(
    StringRef name, StringRef label, ActionEvent::Action action, ActionEvent::Predicate isEnabled)
{
    // An exception that reached the message loop would end the program, and the unsaved edits with it.
    const auto run = [this, action = std::move(action)] { ReportFailure(*this, action); };
    GetShortcutActions().Add(MakePtr<ActionEventWithShortcutKey>(
        name, label, run, std::move(isEnabled), GUIManager::GetInstance().GetShortcutKeys(name)));
}

// clang-format off

void MainWindow::addFileCommands()
{
    // This command and OpenProject carry no condition, because the start page offers them while no
    // project is open. MainWindowFactory runs both by these exact names.
    addCommand("ImportPPTFile", "新規プロジェクトを作成", [this] { m_presentation.ImportPptWithDialog(); });
    addCommand("OpenProject", "プロジェクトファイルを開く", [this] { m_projectFiles.OpenProjectWithDialog(); });
    addCommand("SaveProject", "プロジェクトファイルを保存", [this] { m_projectFiles.SaveProject(); }, isProjectOpen);
    addCommand("SaveProjectAs", "プロジェクトファイルに名前をつけて保存",
        [this] { m_projectFiles.SaveProjectAs(); }, isProjectOpen);
    addCommand("CapturePptSlide", "プレビュー用動画の再キャプチャ",
        [this] { m_exports.CapturePresentationWithoutVoice(); }, isProjectOpen);
    addCommand("ExportByFullCapture", "プレゼンテーションの録画（動画の保存）",
        [this] { m_exports.ExportVideoByFullCapture(); }, isProjectOpen);
    addCommand("ExportEmbPPTX", "音声を埋め込んだファイルの保存",
        [this] { m_exports.ExportEmbeddedPptx(); }, isProjectOpen);
}

void MainWindow::addEditCommands()
{
    addBuiltInCommand(*this, BuiltIn::Undo, canUndo);
    addBuiltInCommand(*this, BuiltIn::Redo, canRedo);
    addCommand("SelectAll", "すべて選択", OnCurrentEditor(&ProjectEditor::SelectAll), isProjectOpen);
    addCommand("Mute", "ミュート/ミュート解除", EditingFlows::ToggleScriptMute, hasActiveScripts);
    addCommand("OpenPPTX", "プレゼンテーションファイルを編集", [this] { m_presentation.OpenPptx(); }, isProjectOpen);
    // Asks first, since a sync clears the undo history. The sync that follows the question about
    // an updated presentation passes Skip instead.
    addCommand("SyncPPTX", "プレゼンテーションファイルと同期",
        [this] { m_presentation.SyncPptx(PresentationFlows::Confirmation::Ask); }, isProjectOpen);
    addCommand("BulkOperations", "一括設定", [this] { m_dialogs.ShowBulkOperationDialog(); }, isProjectOpen);
    // The condition keeps the step of -1 from leaving the first slide, as hasNextSlide does for
    // the step of 1 at the last.
    addCommand("PreviousSlide", "前のスライド", [] { EditingFlows::MoveSlide(-1); }, hasPreviousSlide);
    addCommand("NextSlide", "次のスライド", [] { EditingFlows::MoveSlide(1); }, hasNextSlide);
    addCommand("TextSearch", "検索", [this] { showTextSearch(); }, isProjectOpen);
    addCommand("TextReplace", "置換", [this] { showTextReplace(); }, isProjectOpen);
    // A toggle: the preference is read when the command runs, so a collapsed preview is shown and
    // a visible one removed. SetPreviewPanelVisible then updates the preference, which turns the
    // next run the other way.
    addCommand("PreviewPanelCollapseExpand", "プレビューパネルの開閉",
        [this] { m_layout.SetPreviewPanelVisible(CurrentPreferences().GetIsPreviewCollapsed()); }, isProjectOpen);
}

void MainWindow::addClipboardCommands()
{
    // An open project is the only condition given here; whether anything is selected is not looked
    // at.
    for (const BuiltIn kind : {BuiltIn::Cut, BuiltIn::Copy, BuiltIn::Paste})
        addBuiltInCommand(*this, kind, isProjectOpen);
}

void MainWindow::addPreviewCommands()
{
    addCommand("Play", "再生", [this] { m_editing.PlayAtCaret(); }, canPlay);
    addCommand("PlaySlide", "スライドの最初から再生", [this] { m_editing.PlaySlide(); }, canPlay);
    addCommand("PlayAll", "はじめのスライドから再生", [this] { m_editing.PlayAll(); }, canPlay);
    // Mind the pairing: Pause calls StopPreview, while Stop calls RequestPreviewStop, which
    // SyncPptx uses as well before it reloads the slides.
    addCommand("Pause", "一時停止", OnCurrentEditor(&ProjectEditor::StopPreview), isPlaying);
    addCommand("Stop", "停止", OnCurrentEditor(&ProjectEditor::RequestPreviewStop), isPlaying);
    addCommand("PlayPause", "再生/一時停止", [this] { togglePlayPause(); }, isProjectOpen);
    // Gives PlayPause a second key, Space beside Ctrl+P. "PlayPause2" is only a key binding, with
    // no command of its own. back() means the command added just above, so nothing may be added
    // between the two lines.
    GetShortcutActions().back()->keySequences.Add(*GUIManager::GetInstance().GetShortcutKeys("PlayPause2"));
}

void MainWindow::addApplicationCommands()
{
    addCommand("StartGuide", "スタートガイド", [this] { ShowGuideWindow(); });
    addCommand("Help", "Sprevik の使い方", [] { OpenWithShellOrTell(QuillonApplication::GetInstance().GetManualAddress()); });
    addCommand("Contact", "製品のサポート・お問い合わせ",
        [] { OpenWithShellOrTell(QuillonApplication::GetInstance().GetSupportAddress()); });
    addCommand("Version", "バージョン情報", [this] { m_dialogs.ShowVersionDialog(); });
    addCommand("Preferences", "環境設定", [this] { m_dialogs.ShowPreferencesDialog(); });
    addCommand("KeyShortcuts", "キー設定", [this] { m_dialogs.ShowKeyShortcutsDialog(); });
    addCommand("ProjectInfo", "プロジェクト情報", [this] { m_dialogs.ShowProjectInfoDialog(); }, isProjectOpen);
    addCommand("ImportSetting", "読み込み設定", [this] { m_dialogs.ShowImportSettingDialog(); }, isProjectOpen);
    // The window closes only when ConfirmSaveChanges says that the open project may be given up;
    // otherwise it stays as it is.
    addCommand("Exit", "終了", [this] {
        if (m_projectFiles.ConfirmSaveChanges())
            Close();
    });
}

// clang-format on

void MainWindow::togglePlayPause()
{
    // Runs the registered commands by name rather than calling the editor, so both ways of playing
    // share one action. While a project is open, the command chosen here is the one whose
    // condition holds.
    RunNamedAction(*this, isPlaying() ? "Pause" : "Play");
}

// Nothing happens when the script panel is not docked.
void MainWindow::showTextSearch()
{
    if (const auto panel = m_layout.Find<ScriptPanel>())
        panel->OpenTextFind();
}

// The panel's method names are easy to mix up: OpenTextSearch belongs to replacing, OpenTextFind
// to searching.
void MainWindow::showTextReplace()
{
    if (const auto panel = m_layout.Find<ScriptPanel>())
        panel->OpenTextSearch();
}

}
