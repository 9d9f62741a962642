/*
 * Lists the commands in sections, each with a KeyWidget for its key, and offers to save, load or
 * reset the whole set. The GUI manager holds the keys in force. A field commits its key there on
 * losing the focus, and the callback given to the constructor then updates the actions. Loading
 * and resetting both read a key file into the GUI manager, reload the fields and run that same
 * callback once. The fields share one balloon for duplicates, which moves to the field that
 * reports one.
 */
#include "QuillonLib/Views/Dialogs/KeyMapDialog.h"

#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Common/QlnDockItemListPanel.h"
#include "QuillonLib/Views/Dialogs/KeySettingsFile.h"
#include "QuillonLib/Views/Dialogs/KeyWidget.h"
#include "QuillonLib/Views/Dialogs/WarningMessagePanel.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/MenuButton.h"
#include "ZorlinGUI/Controls/MenuSeparator.h"
#include "ZorlinGUI/Controls/MenuSubMenu.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF ClientSize{550, 600};
constexpr float LabelItemGap = 60;

// Both members only refer to their text. Here that is string literals, which outlive the rows.
struct CommandRow {
    StringRef command;
    StringRef label = {}; ///< Empty for a command that the framework labels.
};

struct CommandSection {
    StringRef caption;
    std::vector<CommandRow> rows;
};

// The order here is the order on the screen. The command strings are also the names under which
// the GUI manager looks up the keys, so changing one detaches its row from the stored key.
std::vector<CommandSection> getCommandSections()
{
    return {
        {"読み込み・保存",
            {
                {"ImportPPTFile", "新規プロジェクトを作成"},
                {"OpenProject", "プロジェクトファイルを開く"},
                {"SaveProject", "プロジェクトファイルを保存"},
                {"SaveProjectAs", "プロジェクトファイルに名前をつけて保存"},
                {"OpenPPTX", "プレゼンテーションファイルを編集"},
                {"SyncPPTX", "プレゼンテーションファイルと同期"},
            }},
        {"編集",
            {
                {"Undo"},
                {"Redo"},
                {"Copy"},
                {"Paste"},
                {"Cut"},
                {"SelectAll", "すべて選択"},
                {"Mute", "ミュート/ミュート解除"},
                {"PreviousSlide", "前のスライド"},
                {"NextSlide", "次のスライド"},
                {"TextSearch", "検索"},
                {"TextReplace", "置換"},
                {"PreviewPanelCollapseExpand", "プレビューパネルの開閉"},
                {"BulkOperations", "一括設定"},
            }},
        {"再生・停止",
            {
                {"PlayPause", "再生/一時停止"},
                {"PlayPause2", "再生/一時停止 2"},
                {"PlaySlide", "スライドの最初から再生"},
            }},
        {"動画の出力",
            {
                {"CapturePptSlide", "プレビュー用動画の再キャプチャ"},
                {"ExportByFullCapture", "プレゼンテーションの録画（動画の保存）"},
                {"ExportEmbPPTX", "音声を埋め込んだファイルの保存"},
            }},
        {"その他",
            {
                {"StartGuide", "スタートガイド"},
                {"Help", "Sprevik の使い方"},
                {"Contact", "製品のサポート・お問い合わせ"},
                {"Version", "バージョン情報"},
                {"Preferences", "環境設定"},
                {"KeyShortcuts", "キー設定"},
            }},
    };
}

bool chooseKeyFile(NativeFileDialog& chooser, const Frame* owner)
{
    chooser.AddFilter({"Sprevik キー設定ファイル (*.qks)", KeyFileExtension});
    // The callers read the chooser's path only after a true result.
    return chooser.Show(owner);
}

}

KeyMapDialog::KeyMapDialog(std::function<void()> applyShortcutSettings)
    : FixedDialog("KeyMapDialog", "キー設定")
    , m_applyShortcutSettings(std::move(applyShortcutSettings))
{
    SetClientSize(ClientSize);
    // The container has to exist before the balloon can be added to it and its scroll bar be
    // fetched below.
    m_container = MakePtr<DockContainerSinglePanel>(createCommandList());
    SetMainWidget(m_container);
    addMenu();

    m_warningPanel = m_container->AddNewChild<WarningMessagePanel>("warningPanel");
    m_warningPanel->SetVisible(false);
    // Works on the field that has the focus, so a click on the reset button must leave the focus
    // where it is.
    m_warningPanel->GetResetButton().Click += [this](const MouseEventArg&) { resetFocusedField(); };

    // Scrolling ends an edit, before the balloon could stand at a stale place.
    ScrollBar& scrollBar = *m_container->GetVerticalScrollBar();
    // Taking the focus makes the edited field lose it, which commits or drops its key and hides
    // the balloon.
    scrollBar.ValueChanged += [&scrollBar] { scrollBar.Focus(); };
}

Ptr<QlnDockItemListPanel> KeyMapDialog::createCommandList()
{
    auto list = MakePtr<QlnDockItemListPanel>("", LabelItemGap);
    for (const CommandSection& section : getCommandSections()) {
        list->AddSectionItem(MakePtr<Separator>(section.caption));
        for (const auto& [command, label] : section.rows)
            addCommandRow(
                *list, command, label.empty() ? GUIManager::GetInstance().GetCommandLabel(command) : String(label));
    }
    return list;
}

void KeyMapDialog::addCommandRow(QlnDockItemListPanel& list, StringRef command, StringRef label)
{
    const auto field = MakePtr<KeyWidget>(*this, command);
    field->KeysCommitted += m_applyShortcutSettings;
    // Kept so that applyKeySettings() can reload the fields after a file was read.
    m_fields.Add(field);
    // Lets the balloon name the other command by the label that its row shows.
    m_labels.emplace(command, label);

    // A click on a label ends an edit too.
    const auto rowLabel = list.AddLabelItem(label, field);
    rowLabel->SetCanFocus(true);
    rowLabel->SetFocusOnClick(true);
}

void KeyMapDialog::addMenu()
{
    // Makes one action for each entry. The window gets it for its shortcut key and the menu button
    // for clicks, so both run the same member function.
    const auto makeItem = [this](StringRef name, StringRef label, void (KeyMapDialog::*run)()) {
        const auto action = MakePtr<ActionEventWithShortcutKey>(name, label, [this, run] { (this->*run)(); });
        GetShortcutActions().Add(action);
        return MakePtr<MenuButton>(action);
    };
    const MenuItemList items{
        makeItem("KeyMapSave", "設定をファイルに保存", &KeyMapDialog::SaveKeySettings),
        makeItem("KeyMapLoad", "ファイルから設定を読込", &KeyMapDialog::LoadKeySettings),
        MakePtr<MenuSeparator>(),
        makeItem("KeyMapDefault", "初期設定に戻す", &KeyMapDialog::ResetKeySettings),
    };
    SetMainMenu({MakePtr<MenuSubMenu>("save_and_load", "保存と読込", items)});
}

void KeyMapDialog::ShowDuplicateWarning(const KeyWidget* field, StringRef message, StringRef otherCommand)
{
    // The two texts are read only for a field that is not null, so a caller that hides the balloon
    // can pass empty ones.
    if (field) {
        // Turns a position in the frame into one in the container, where the balloon lives: a
        // field at y = 340 with the container at y = 40 gives y = 300.
        const Vector2 position = field->GetPositionInFrame() - m_container->GetPositionInFrame();
        m_warningPanel->PointAt(field->GetClientRect().Translated(position), m_container->GetHeight());
        // For a command without a row here, operator[] adds an empty label, and the balloon shows
        // a bare pair of quotes.
        m_warningPanel->SetLabel(String::Format("\"{}\"", m_labels[otherCommand]));
        m_warningPanel->SetText(message);
    }
    m_warningPanel->SetVisible(field != nullptr);
}

void KeyMapDialog::resetFocusedField()
{
    // The cast gives null when something other than a key field has the focus, and nothing
    // happens. Otherwise the field returns to its registered key, and the new check hides the
    // balloon unless that key is a duplicate too.
    if (auto* field = dynamic_cast<KeyWidget*>(GUIManager::GetInstance().GetFocus())) {
        field->ReloadKeys();
        field->CheckDuplicate();
    }
}

void KeyMapDialog::SaveKeySettings()
{
    NativeSaveFileDialog chooser;
    if (!chooseKeyFile(chooser, this))
        return;
    try {
        WriteKeyFile(chooser.GetPath());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(this, ExplainFailure(exception, chooser.GetPath(), "キー設定の保存に失敗しました."));
    }
}

void KeyMapDialog::LoadKeySettings()
{
    NativeOpenFileDialog chooser;
    // The question comes only after a file was chosen, so cancelling the chooser ends it without a
    // second box.
    if (chooseKeyFile(chooser, this)
        && confirmOverwriting("キー設定をインポートします。現在の設定は上書きされますがよろしいですか？"))
        applyKeySettings(chooser.GetPath());
}

void KeyMapDialog::ResetKeySettings()
{
    // The defaults are an ordinary key file, so a reset is a load from a fixed path.
    if (confirmOverwriting("キー設定を初期設定に戻します。現在の設定は上書きされますがよろしいですか？"))
        applyKeySettings(GetDefaultKeyFilePath());
}

bool KeyMapDialog::confirmOverwriting(StringRef question) const
{
    return Application::ShowMessageBox(
               this, question, "ファイルから設定を読込", MessageBoxIcon::Question, MessageBoxButtons::YesNo)
        == MessageBoxResult::Yes;
}

void KeyMapDialog::applyKeySettings(const Path& file)
{
    // Runs once for each key that cannot be read. Reading then goes on, so three bad keys give
    // three message boxes while the others are still taken over.
    const auto reportMember = [this, &file](const std::exception& exception, StringRef binding) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(this,
            String::Format("{}「{}」の「{}」のキーを読めないため、このキーは変えませんでした。"
                           "ファイルの「{}」の行を確かめてください。\r\n{}",
                KeyFileLoadFailure, file.GetFileName(), binding, binding, exception.what()));
    };
    try {
        ReadKeyFile(file, reportMember);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        // No key has been changed when ReadKeyFile() throws, so the fields still match the GUI
        // manager and need no reload.
        return ShowErrorMessageBox(this, ExplainKeyFileFailure(exception, file));
    }
    // Has to follow the reading, since the fields fetch their keys from the GUI manager. A key
    // that was typed but not committed is dropped here.
    for (const auto& field : m_fields)
        field->ReloadKeys();
    m_applyShortcutSettings();
}

}
