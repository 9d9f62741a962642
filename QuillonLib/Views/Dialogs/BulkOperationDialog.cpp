/*
 * Lets the user pick scripts in a list and give them all a narrator or a sound effect. The list
 * stands beside a panel of two alike sections, one that selects scripts by narrator or sound and
 * one that assigns these. addSection builds a section's choosers and buttons and passes a valid
 * choice to the section's functions; the selecting ones call SelectIf on the list, and the
 * assigning ones go through editSelectedScripts to the editor. A missing choice or an empty
 * selection ends in a warning, with nothing changed.
 */
#include "QuillonLib/Views/Dialogs/BulkOperationDialog.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NarratorSelector.h"
#include "QuillonLib/Views/Common/QlnDockItemListPanel.h"
#include "QuillonLib/Views/Common/WindowPlace.h"
#include "QuillonLib/Views/Dialogs/AutoScaleWid.h"
#include "QuillonLib/Views/Dialogs/BulkScriptSelectBox.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Dialogs/DockListPanel.h"
#include "QuillonLib/Views/Dialogs/DownIconWid.h"
#include "QuillonLib/Views/Dialogs/WrappingLabel.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectButton.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// The keys are literals, so they outlive the window as KeepWindowPlace requires.
constexpr WindowPlace Place{"BulkOperationWindowState", "BulkOperationWindowBounds", {800, 600}, /*IsDialog*/ true};
constexpr float RowButtonWidth = 70;
/// A little less than half, so that the last sentence of the note fits on its line.
constexpr float OperationPanelLevel = 0.48f;

// A chooser, which takes the width that the button at its right leaves.
Ptr<Widget> makeRow(StringRef name, const Ptr<Widget>& chooser, StringRef buttonText, std::function<void()> onClick)
{
    const auto button = MakeDialogButton("button", buttonText, std::move(onClick));
    const auto row = MakePtr<AutoScaleWid>();
    row->SetName(name);
    row->AddChild(chooser);
    row->AddChild(button);
    // The row is captured by reference because it owns this handler; a Ptr would make it hold
    // itself. In a row 400 wide the button starts at 330, and with the default padding of 15 the
    // chooser is 315 wide.
    row->SizeChanged += [&row = *row, chooser, button] {
        const float buttonLeft = row.GetWidth() - RowButtonWidth;
        button->SetBounds({buttonLeft, 0, RowButtonWidth, row.GetHeight()});
        chooser->SetBounds({0, 0, buttonLeft - GetQuillonGUIStyle()->PanelPadding, row.GetHeight()});
    };
    return row;
}

// Opens the sound effects below the button, starting from its present item. A choice is stored in
// the button first and then closes the popup; it is applied to scripts later, when the button of
// the row is clicked.
void showSePicker(AudioSelectButton& button)
{
    const auto popup = MakePtr<AudioSelectPopup>(/*isBgm*/ false, button.GetAudioItem(), /*showButtons*/ false);
    popup->ItemChosen += [&button, &popup = *popup](const std::shared_ptr<AudioItem>& item) {
        button.SetAudioItem(item);
        popup.Close();
    };
    // Runs however the popup was closed, so that a sound being previewed does not play on.
    popup->ShowPopup(&button, {0, button.GetHeight()}, [](auto&&...) { StopAllSounds(); });
}

}

/// A heading, a row for a narrator and a row for a sound effect, with what their buttons do with the choice.
struct BulkOperationDialog::Section {
    // Prefix of the names of the rows: "select" gives "selectNarratorRow" and "selectSeRow".
    StringRef name;
    StringRef caption; ///< Also the text of the buttons.
    Ptr<DrawableBitmap> icon;
    // Called with a name that is not empty, as addSection checks first; likewise the function
    // below gets an item that is not null.
    std::function<void(const String&)> onNarrator;
    std::function<void(const std::shared_ptr<AudioItem>&)> onSoundEffect;
};

BulkOperationDialog::BulkOperationDialog(std::shared_ptr<ProjectEditor> editor, BulkOperationMode)
    : m_editor(std::move(editor))
    , m_scriptList(MakePtr<BulkScriptSelectBox>(m_editor))
{
    SetName("BulkOperationDialog");
    SetText("一括設定");

    const auto splitter = MakePtr<DockContainerSplitter>(/*horizontal*/ false);
    splitter->InsertContainer(0, MakePtr<DockContainerSinglePanel>(MakePtr<DockListPanel>(m_scriptList)));
    splitter->InsertContainer(1, MakePtr<DockContainerSinglePanel>(createOperationPanel()));
    splitter->SetLevel(1, OperationPanelLevel);
    SetMainWidget(splitter);

    KeepWindowPlace(*this, Place);
}

// Defines what the four buttons do and builds both sections with them. The functions capture the
// dialog itself, and work on its list and its editor at the time of the click.
Ptr<QlnDockItemListPanel> BulkOperationDialog::createOperationPanel()
{
    const auto selectByNarrator = [this](const String& name) {
        m_scriptList->SelectIf([&](const QlnScript* script) { return script->NarratorName == name; });
    };
    const auto selectBySe = [this](const std::shared_ptr<AudioItem>& item) {
        // Scripts store the sound as a path, so the chosen item is compared by its path.
        m_scriptList->SelectIf([&](const QlnScript* script) { return script->SE->AudioItem == item->GetPath(); });
    };
    const auto assignNarrator = [this](const String& name) {
        editSelectedScripts([&](const SlidePtr& slide, const ScriptPtr& script) {
            // The editor addresses the script by its slide and index, so the index is looked up at
            // the moment of the edit.
            m_editor->ChangeScriptNarrator(slide, slide->Scripts.IndexOf(script), name);
        });
    };
    const auto assignSe = [this](const std::shared_ptr<AudioItem>& item) {
        editSelectedScripts([&](const SlidePtr&, const ScriptPtr& script) { m_editor->SetScriptSe(script, item); });
    };

    const ImageResources& icons = ImageResources::GetInstance();
    auto panel = MakePtr<QlnDockItemListPanel>("OperationPanel");
    addSection(*panel, {"select", "選択", icons.ListCheckIcon, selectByNarrator, selectBySe});
    addSection(*panel, {"assign", "設定", icons.UpdateIcon, assignNarrator, assignSe});
    panel->AddSectionItem(
        MakePtr<WrappingLabel>("左のリストから複数のブロックを選択し「設定」を押すことで一括設定できます。\r\n"
                               "また、右上の「選択」から複数のブロックを一括選択できます。"));
    return panel;
}

void BulkOperationDialog::addSection(QlnDockItemListPanel& panel, const Section& section)
{
    const auto narratorBox = MakePtr<NarratorSelector>();
    narratorBox->SetName("narBox");
    narratorBox->SetBordered(true);
    // Copies the function out of the section, which is a temporary of the caller and is gone by
    // the time of a click. The captured Ptr gives the click the chooser of its own row.
    const auto useNarrator = [this, narratorBox, act = section.onNarrator] {
        const String& name = narratorBox->GetNarrator().Name;
        if (name.IsEmpty())
            return warn("ナレーターを選択してください。");
        act(name);
    };

    const auto seButton = MakePtr<AudioSelectButton>();
    seButton->SetName("seButton");
    // By reference, since the button owns the handler and a Ptr to itself would keep it alive.
    seButton->Click += [&button = *seButton](const MouseEventArg&) { showSePicker(button); };
    const auto useSe = [this, seButton, act = section.onSoundEffect] {
        if (!seButton->GetAudioItem())
            return warn("効果音を選択してください。");
        act(seButton->GetAudioItem());
    };

    panel.AddSectionItem(MakePtr<Separator>(section.caption, section.icon));
    panel.AddLabelItem("ナレーター", makeRow(section.name + "NarratorRow", narratorBox, section.caption, useNarrator));
    panel.AddLabelItem("効果音", makeRow(section.name + "SeRow", seButton, section.caption, useSe));
    panel.AddSectionItem(MakePtr<DownIconWid>());
}

// Applies the edit to each selected script together with the slide that owns it. The edit receives
// both because changing a narrator needs the slide, while setting a sound needs the script alone.
void BulkOperationDialog::editSelectedScripts(const Edit& edit)
{
    const QlnScriptList scripts = m_scriptList->GetSelectedScripts();
    if (scripts.IsEmpty())
        return warn("左のリストから、一つ以上のブロックを選択してください。");

    // Begun once, before the loop, so the edits of all scripts belong to one group; begun after
    // the check above, so an empty selection starts none.
    m_editor->BeginEditGroup();
    for (const auto& script : scripts) {
        // The owner is a weak reference; a script whose slide no longer exists is passed over.
        if (const auto slide = script->Owner.lock())
            edit(slide, script);
    }
}

// Returns nothing, which lets the callers warn and leave in one statement.
void BulkOperationDialog::warn(StringRef text) const
{
    Application::ShowMessageBox(this, text, "設定", MessageBoxIcon::Warning);
}

}
