/*
 * Runs the dialog in which the user adds, removes and edits video templates. The constructor
 * builds the controls and then starts the loader, whose callback fills the list and sets
 * m_isLoaded. The selection drives the rest: updateUiState copies the selected template into the
 * input fields, and onUpdateTemplate checks the fields and writes them back into the same object.
 * Input that is not written back is lost when another template is selected. The list is saved when
 * the window closes, so until then changes exist in memory only.
 */
#include "QuillonLib/Views/Dialogs/CustomTemplateSettingDialog.h"

#include "QuillonLib/Views/Common/QlnDockItemListPanel.h"
#include "QuillonLib/Views/Dialogs/CustomTemplateDockListPanel.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Dialogs/RecordingFormat.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/NumInput.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Native/Application.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF ClientSize{640, 400};
constexpr float OperationPanelLevel = 0.4f;
constexpr float HeightInputWidth = 80;
constexpr float BitrateBoxWidth = 100;
constexpr float MinVideoHeight = 64;
constexpr float MaxVideoHeight = 2160;
constexpr int NewVideoHeight = 480;
constexpr int MaxNameNumber = 1'000'000;

Ptr<TextBox> makeTextBox(StringRef name)
{
    auto box = MakePtr<TextBox>();
    box->SetName(name);
    return box;
}

Ptr<NumInput> makeHeightInput()
{
    auto input = MakePtr<NumInput>();
    input->SetName("heightInput");
    input->SetMinimum(MinVideoHeight);
    input->SetMaximum(MaxVideoHeight);
    input->SetDecimalPlaces(0);
    input->SetWidth(HeightInputWidth);
    return input;
}

// Generic over the format, as the video and audio formats need nothing in common here but
// GetBitrates.
Ptr<SelectBox<ExportBitrate>> makeBitrateBox(StringRef name, const auto& format)
{
    auto box = MakePtr<SelectBox<ExportBitrate>>(SelectBoxStyle::DropDown);
    box->SetName(name);
    box->SetWidth(BitrateBoxWidth);
    ExportBitrateList bitrates;
    format.GetBitrates(bitrates);
    for (const auto& bitrate : bitrates)
        box->AddItem(bitrate);
    return box;
}

// A template's stored rate need not be in the list. The box then shows a listed one in its place,
// which replaces the stored rate once the user updates the template.
void selectNearestBitrate(SelectBox<ExportBitrate>& box, int bitsPerSecond)
{
    box.SetSelectedIndex(FindNearestBitrate(box.GetItems(), bitsPerSecond));
}

}

// m_box refers into m_listPanel, so the panel has to be initialized first.
CustomTemplateSettingDialog::CustomTemplateSettingDialog(StringRef preselectedName)
    : FixedDialog("CustomTemplateSettingDialog", "カスタム画質設定")
    , m_listPanel(MakePtr<CustomTemplateDockListPanel>([this] { onAddTemplate(); }, [this] { onRemoveTemplate(); }))
    , m_box(m_listPanel->GetBox())
{
    const auto splitter = MakePtr<DockContainerSplitter>(/*horizontal*/ false);
    splitter->InsertContainer(0, MakePtr<DockContainerSinglePanel>(m_listPanel));
    splitter->InsertContainer(1, MakePtr<DockContainerSinglePanel>(createOperationPanel()));
    splitter->SetLevel(1, OperationPanelLevel);
    SetMainWidget(splitter);
    SetClientSize(ClientSize);

    m_box.SelectionChanged += [this] { updateUiState(); };
    OnClosed += [this] { saveCustomTemplates(); };
    // Disables the controls while nothing is loaded or selected. It uses the widgets that
    // createOperationPanel makes, so it cannot come earlier.
    updateUiState();
    loadTemplates(preselectedName);
}

Ptr<QlnDockItemListPanel> CustomTemplateSettingDialog::createOperationPanel()
{
    const auto container = CreateRecordingFormat();
    m_nameBox = makeTextBox("nameBox");
    m_descBox = makeTextBox("descBox");
    m_heightInput = makeHeightInput();
    m_videoBitrateBox = makeBitrateBox("videoBitrateBox", *container->SelectedVideoFormat);
    m_audioBitrateBox = makeBitrateBox("audioBitrateBox", *container->SelectedAudioFormat);
    m_updateButton = MakeDialogButton("updateButton", "設定を更新", [this] { onUpdateTemplate(); });

    auto panel = MakePtr<QlnDockItemListPanel>("OperationPanel");
    panel->AddLabelItem("名前", m_nameBox);
    panel->AddLabelItem("説明", m_descBox);
    panel->AddLabelItem("動画サイズ (高さ)", m_heightInput);
    panel->AddItem(MakePtr<Label>("動作サイズは高さのみを設定します。\r\n幅は自動的に計算されます。"));
    panel->AddLabelItem("映像ビットレート", m_videoBitrateBox);
    panel->AddLabelItem("音声ビットレート", m_audioBitrateBox);
    panel->AddSectionItem(MakePtr<Label>());
    panel->AddWideItem(m_updateButton);
    return panel;
}

void CustomTemplateSettingDialog::loadTemplates(String preselectedName)
{
    m_loader.Start(
        [this, name = std::move(preselectedName)](const VideoTemplates& builtIn, const VideoTemplates& custom) {
            // Set before updateUiState below, which enables the add button by it.
            m_isLoaded = true;
            // Taken from the loaded templates before the user can edit them; saving gets it
            // together with the current list.
            m_loaded = LoadedVideoTemplates(custom);
            m_builtinTemplates = builtIn;
            for (const auto& item : custom)
                m_box.AddItem(item);
            if (!custom.IsEmpty())
                m_box.SetSelectedIndex(FindVideoTemplate(custom, name, 0));
            // Needed for an empty list, where no selection is set and the add button would
            // otherwise stay disabled.
            updateUiState();
        });
}

void CustomTemplateSettingDialog::saveCustomTemplates() const
{
    // A window that closes before loading has finished writes nothing.
    if (m_isLoaded)
        SaveCustomVideoTemplates(m_box.GetItems(), m_loaded);
}

void CustomTemplateSettingDialog::updateUiState()
{
    // What was added without a successful load could not be saved.
    m_listPanel->GetAddButton().SetEnable(m_isLoaded);

    const auto selected = m_box.GetSelectedItem();
    const std::initializer_list<Ptr<Widget>> controls{m_nameBox, m_descBox, m_heightInput, m_videoBitrateBox,
        m_audioBitrateBox, m_updateButton, &m_listPanel->GetRemoveButton()};
    for (const auto& control : controls)
        control->SetEnable(selected != nullptr);
    // Without a selection the disabled fields keep their last contents.
    if (!selected)
        return;

    m_nameBox->SetText(selected->Name);
    m_descBox->SetText(selected->Desc);
    m_heightInput->SetValue(static_cast<float>(selected->VideoHeight));
    selectNearestBitrate(*m_videoBitrateBox, selected->VideoBitrate);
    selectNearestBitrate(*m_audioBitrateBox, selected->AudioBitrate);
}

void CustomTemplateSettingDialog::onAddTemplate()
{
    const auto added = MakePtr<VideoTemplate>();
    added->Name = createNewTemplateName("カスタム設定");
    // A new template starts as a copy of the selected one except for its name. With none selected
    // it gets a height of 480 and the first listed bitrates, which requires both lists to be
    // non-empty.
    if (const auto selected = m_box.GetSelectedItem()) {
        added->Desc = selected->Desc;
        added->VideoHeight = selected->VideoHeight;
        added->VideoBitrate = selected->VideoBitrate;
        added->AudioBitrate = selected->AudioBitrate;
    } else {
        added->VideoHeight = NewVideoHeight;
        added->VideoBitrate = m_videoBitrateBox->GetItems().front()->BitsPerSecond;
        added->AudioBitrate = m_audioBitrateBox->GetItems().front()->BitsPerSecond;
    }
    m_box.AddItem(added);
    m_box.SetSelectedItem(added);
    m_box.ScrollToSelectedItem();
}

void CustomTemplateSettingDialog::onRemoveTemplate()
{
    const auto answer = Application::ShowMessageBox(this,
        "カスタム設定を削除します。この操作は取り消すことができません。本当に削除してもよろしいですか？", "設定の削除",
        MessageBoxIcon::Question, MessageBoxButtons::YesNo);
    const int index = m_box.GetSelectedIndex();
    if (answer != MessageBoxResult::Yes || index == SelectBoxBase::NoIndex)
        return;
    m_box.RemoveItem(m_box.GetSelectedItem());
    // The index was read before the removal. Of 3 templates, removing index 0 selects 0 again, the
    // former second one; removing index 2 selects min(2, 1) = 1; removing the sole template gives
    // -1.
    m_box.SetSelectedIndex(std::min(index, m_box.GetItemCount() - 1));
}

void CustomTemplateSettingDialog::onUpdateTemplate()
{
    const String name = m_nameBox->GetText();
    const auto videoBitrate = m_videoBitrateBox->GetSelectedItem();
    const auto audioBitrate = m_audioBitrateBox->GetSelectedItem();
    const auto selected = m_box.GetSelectedItem();
    // All checks come before the first assignment, so a refused update leaves the template as it
    // was.
    if (name.IsEmpty())
        return refuseName("名前が空です。名前を設定してください。");
    if (!videoBitrate)
        return warn("無効な映像ビットレートです");
    if (!audioBitrate)
        return warn("無効な音声ビットレートです");
    if (!selected)
        return warn("設定が選択されていません。");
    // The selected template is left out of the comparison, so that it can keep its own name.
    if (isTemplateNameUsed(name, selected.Get()))
        return refuseName("名前が他の設定と重複しています。別の名前を設定してください。");

    selected->Name = name;
    selected->Desc = m_descBox->GetText();
    selected->VideoHeight = static_cast<int>(m_heightInput->GetValue());
    selected->VideoBitrate = videoBitrate->BitsPerSecond;
    selected->AudioBitrate = audioBitrate->BitsPerSecond;
    // The object was changed in place, without a call on the box, so the box has to be told to
    // redraw.
    m_box.Redraw();
}

void CustomTemplateSettingDialog::warn(StringRef text) const
{
    Application::ShowMessageBox(this, text, "設定を更新", MessageBoxIcon::Warning);
}

void CustomTemplateSettingDialog::refuseName(StringRef reason)
{
    warn(reason);
    // Once the message is closed, typing goes on at the end of the refused name.
    m_nameBox->Focus();
    m_nameBox->MoveCaretToEnd();
}

String CustomTemplateSettingDialog::createNewTemplateName(StringRef base) const
{
    // Takes the lowest free number: with 1 and 3 in use it returns 2, and the number of a removed
    // template is used again. When all numbers up to 1,000,000 are taken, it throws.
    for (int number = 1; number <= MaxNameNumber; ++number) {
        if (String name = String::Format("{}{}", base, number); !isTemplateNameUsed(name, nullptr))
            return name;
    }
    ZORLIN_THROW(UnknownException("failed to create new template name"));
}

bool CustomTemplateSettingDialog::isTemplateNameUsed(StringRef name, const VideoTemplate* excluded) const
{
    // Compares items by address, so a null excluded leaves none out.
    const auto usesName = [&](const Ptr<VideoTemplate>& item) { return item != excluded && item->Name == name; };
    return std::ranges::any_of(m_builtinTemplates, usesName) || std::ranges::any_of(m_box.GetItems(), usesName);
}

}
