/*
 * Shows one check box per boolean flag of a shared import record, plus a text box, and writes each
 * change into the record at once. Each option names its flag by member pointer, so one handler
 * serves all the boxes: it stores the new state and calls update, which reloads the controls from
 * the record. There is no apply step, so closing the window discards nothing.
 */
#include "QuillonLib/Views/Panels/AdvancedImportSettingDialog.h"

#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 40;
constexpr float RowIndent = 20;
constexpr float ClickTextsWidth = 200;
constexpr float CloseButtonTopMargin = 20;

}

AdvancedImportSettingDialog::AdvancedImportSettingDialog(std::shared_ptr<QlnImportSetting> setting)
    : m_setting(std::move(setting))
    , m_form(MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, RowIndent))
{
    using Setting = QlnImportSetting;
    SetText("高度な設定");
    SetName("AdvancedImportSettingDialog");
    SetPlacement(WindowPlacement::Centered);
    addOption({"readInitialScript", "自動生成セリフテキスト", "スライドから自動生成されるセリフテキストを読み込みます",
        &Setting::ReadIntialScript});
    addOption({"muteInitialScript", "セリフテキストをミュート状態で読み込む", {}, &Setting::MuteIntialScript,
        &Setting::ReadIntialScript});
    addOption({"readNote", "スライドのノートを読み込む", "プレゼンテーションファイルのノートを読み込みます",
        &Setting::ReadNote});
    addOption({"muteNote", "ノートをミュート状態で読み込む", {}, &Setting::MuteNote, &Setting::ReadNote});
    addOption(
        {"clickReplenishment", "[クリック]が足りない場合追加", {}, &Setting::ClickReplenishment, &Setting::ReadNote});
    addClickTexts();
    addOption({"skipPreviewVideo", "プレビュー用動画の生成をスキップ",
        "読み込み時のプレビュー用動画の生成をスキップします", &Setting::SkipPreviewVideo});
    addCloseButton();

    // Has to follow addClickTexts, because update dereferences m_clickTexts.
    update();
    SetMainWidget(m_form);
    AdjustSizeToContent();
}

void AdvancedImportSettingDialog::addOption(const Option& option)
{
    const auto box = MakePtr<CheckBox>(option.text);
    box->SetName(option.name);
    box->toolTipText = option.toolTip;
    box->CheckedChanged += [this, &box = *box, flag = option.flag] {
        // update sets the boxes itself; without this test such a change would write to the record
        // and start update again from inside its own loop.
        if (m_updating.IsRaised())
            return;
        std::invoke(flag, *m_setting) = box.IsChecked();
        // Refreshes the dependent controls: switching ReadNote off disables muteNote,
        // clickReplenishment and the text box, while their stored values stay as they are.
        update();
    };
    if (option.parent)
        m_form->AddItem(box);
    else
        m_form->AddSectionItem(box);
    m_options.Add({option, box});
}

void AdvancedImportSettingDialog::addClickTexts()
{
    m_clickTexts = MakePtr<TextBox>();
    m_clickTexts->SetName("clickTexts");
    m_clickTexts->SetWidth(ClickTextsWidth);
    m_clickTexts->TextChanged += [this] {
        // No update follows here, since no other control depends on this text.
        if (!m_updating.IsRaised())
            m_setting->ClickTexts = m_clickTexts->GetText();
    };
    m_form->AddLabelItem("[クリック]テキスト", m_clickTexts)->toolTipText
        = "指定したテキストの行を[クリック]に変換します。\n「;」区切りで複数設定できます。";
}

void AdvancedImportSettingDialog::addCloseButton()
{
    const auto button = MakePtr<Button>(Button::Style::Secondary, "閉じる");
    button->SetName("closeButton");
    button->Click += [this](const MouseEventArg&) { Close(); };
    m_form->AddWideItem(button);
    button->FindTableCellAttribute()->margin.top += CloseButtonTopMargin;
}

void AdvancedImportSettingDialog::update()
{
    // Has to be a named local: the guard is lowered as soon as the returned object dies.
    const auto updating = m_updating.Raise();
    for (const auto& [option, box] : m_options) {
        box->SetEnable(!option.parent || std::invoke(option.parent, *m_setting));
        box->SetChecked(std::invoke(option.flag, *m_setting));
    }
    m_clickTexts->SetEnable(m_setting->ReadNote);
    m_clickTexts->SetText(m_setting->ClickTexts);
}

}
