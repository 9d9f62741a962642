/*
 * Asks for a video template and turns the chosen one into a frame size and bit rates for the
 * recording. The template list is filled by the loader's callback, with the built-in templates
 * first and the custom ones after them, and the selection is found again by the name in
 * m_selectedTemplateName. The dialog for custom templates gets a callback that starts the same
 * load again. Only when onExport() gets through all its checks does it store the template name in
 * the preferences and confirm.
 */
#include "QuillonLib/Views/Dialogs/ExportSettingDialog.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Common/TotalDurationEvents.h"
#include "QuillonLib/Views/Dialogs/AutoScaleWid.h"
#include "QuillonLib/Views/Dialogs/CustomTemplateSettingDialog.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Dialogs/RecordingFormat.h"
#include "ZorlinGUI/Controls/ColoredLabel.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Native/Application.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr StringRef Title = "プレゼンテーションの録画設定";
constexpr float LabelItemGap = 20;
constexpr float RowIndent = 20;
constexpr SizeF ListSize{200, 58};

Preferences& preferences()
{
    return QuillonApplication::GetInstance().GetPreferences();
}

// False when the format offers no bit rate.
bool chooseNearestBitrate(auto& format, int bitsPerSecond)
{
    ExportBitrateList bitrates;
    format.GetBitrates(bitrates);
    const int index = FindNearestBitrate(bitrates, bitsPerSecond);
    // A negative index means that there is nothing to choose from. SelectedBitrate then keeps its
    // former value, and the caller warns the user.
    if (index >= 0)
        format.SelectedBitrate = bitrates[index];
    return index >= 0;
}

// Keeps the proportions of the slide: one twice as wide as it is high gives 1440 for a height of
// 720, before LimitVideoNumber() is applied.
int getVideoWidth(const QlnProject& project, int height)
{
    return LimitVideoNumber(static_cast<float>(height) * (project.SlideWidth / project.SlideHeight));
}

}

ExportSettingDialog::ExportSettingDialog(std::shared_ptr<ProjectEditor> editor)
    : FixedDialog("ExportSettingDialog", Title)
    , ContainerFormat(CreateRecordingFormat())
    , m_editor(std::move(editor))
    , m_durationNote(MakePtr<ColoredLabel>())
    , m_templateList(MakePtr<VideoTemplateList>(SelectBoxStyle::DropDown))
    , m_selectedTemplateName(preferences().GetCaptureVideoTemplateName())
{
    m_durationNote->SetName("durationNote");
    m_durationNote->SetColor(GetQuillonGUIStyle()->SubTextColor);
    // The note gets its text before setContent() fits the window to the form, so that the text
    // counts in the size.
    updateDurationNote();
    // Voices that are still being made lengthen the recording as they come.
    ListenToTotalDuration(m_connections, *m_editor, [this] { updateDurationNote(); });

    m_templateList->SetName("templateList");
    m_templateList->SetRowHeight(VideoTemplate::RowHeight);
    m_templateList->SetSize(ListSize);
    m_templateList->SetFillWidth(true);

    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, RowIndent);
    form->AddItem(MakePtr<Label>("LibreOffice でプレゼンテーションを再生しながら、\r\n"
                                 "ナレーション付きの動画を録画します。\r\n"
                                 "プレゼンテーションをスムーズに再生するPCのスペックが必要です。"));
    form->AddItem(m_durationNote);
    form->AddSectionItem(MakePtr<Separator>("録画画質の設定", ImageResources::GetInstance().SettingIcon));
    form->AddItem(m_templateList);
    form->AddSectionItem(MakePtr<Label>());
    form->AddWideItem(createBottomRow());
    setContent(form);

    updateTemplateList();
}

void ExportSettingDialog::updateDurationNote()
{
    const String text = String::Format("録画には 約{} を要します。その間、PCの操作は行えません。",
        FormatDurationText(m_editor->GetProject()->EstimateRecordingSeconds()));
    // A change of the total duration often leaves the formatted text as it was, and the label is
    // then not set again.
    if (text != m_durationNote->GetText())
        m_durationNote->SetText(text);
}

Ptr<Widget> ExportSettingDialog::createBottomRow()
{
    const auto customButton = MakeDialogButton("customButton", "カスタム画質設定", [this] { onCustomButton(); });
    const auto exportButton = MakeDialogButton(
        "exportButton", "録画開始", [this] { onExport(); }, Button::Style::Primary);

    const auto row = MakePtr<AutoScaleWid>();
    row->SetHeight(GetQuillonGUIStyle()->Base.ButtonHeight);
    row->AddChild(customButton);
    row->AddChild(exportButton);
    // The row is captured as a plain reference because the handler belongs to the row itself. A
    // counted pointer would make the row keep itself alive.
    row->SizeChanged += [&row = *row, customButton, exportButton] {
        PlaceBottomButtons(row.GetClientRect(), {customButton}, 0, *exportButton);
    };
    return row;
}

void ExportSettingDialog::updateTemplateList()
{
    m_loader.Start([this](const VideoTemplates& builtIn, const VideoTemplates& custom) {
        m_templateList->SetUpdating(true);
        m_templateList->RemoveAllItems();
        for (const VideoTemplates* templates : {&builtIn, &custom}) {
            for (const auto& item : *templates)
                m_templateList->AddItem(item);
        }
        m_templateList->SetUpdating(false);

        // The selection is set only now, when the items of both lists are in place.
        const VideoTemplates& all = m_templateList->GetItems();
        // The last index is handed over as the fallback for a name that is not found: 6 for five
        // built-in and two custom templates, -1 for an empty list.
        m_templateList->SetSelectedIndex(FindVideoTemplate(all, m_selectedTemplateName, all.Count() - 1));
    });
}

void ExportSettingDialog::onCustomButton()
{
    // Keeps the user's present choice, which is not in the preferences yet, so that the reload can
    // select it again. With nothing selected the former name stays.
    if (const auto selected = m_templateList->GetSelectedItem())
        m_selectedTemplateName = selected->Name;
    // The callback holds a counted pointer to this dialog, which keeps it alive until then. It
    // ignores its arguments, so the list is reloaded whatever the outcome was.
    MakePtr<CustomTemplateSettingDialog>(m_selectedTemplateName)->ShowModal(this, [self = Ptr(this)](auto&&...) {
        self->updateTemplateList();
    });
}

void ExportSettingDialog::onExport()
{
    const auto selected = m_templateList->GetSelectedItem();
    if (!selected)
        return warn("録画画質を選択してください");

    // The size is set before the bit rates are checked. After a warning the dialog stays open, and
    // the next attempt sets these fields anew.
    VideoWidth = getVideoWidth(*m_editor->GetProject(), selected->VideoHeight);
    VideoHeight = selected->VideoHeight;
    if (!chooseNearestBitrate(*ContainerFormat->SelectedVideoFormat, selected->VideoBitrate))
        return warn("無効な映像ビットレートです");
    if (!chooseNearestBitrate(*ContainerFormat->SelectedAudioFormat, selected->AudioBitrate))
        return warn("無効な音声ビットレートです");

    // Comes after both bit rate checks, so a template that failed them is not remembered for the
    // next time.
    preferences().SetCaptureVideoTemplateName(selected->Name);
    confirm();
}

void ExportSettingDialog::warn(StringRef text) const
{
    Application::ShowMessageBox(this, text, Title, MessageBoxIcon::Warning);
}

}
