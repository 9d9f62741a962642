/*
 * Lays out a narrator selector and a link in a small form, both working on one shared import
 * record. The selector stores the chosen narrator's name in it, and the link opens a dialog on the
 * same record, so no result has to be copied back when that dialog closes. The panel sizes itself
 * from the height its form asks for.
 */
#include "QuillonLib/Views/Panels/ImportSettingPanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NarratorSelector.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Panels/AdvancedImportSettingDialog.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"
#include "ZorlinGUI/Controls/ColoredLabel.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float PanelWidth = 350;
constexpr float LabelItemGap = 40;
constexpr Margin FormMargin{.top = 20, .bottom = 10};
constexpr float LinkTopMargin = 4;

}

ImportSettingPanel::ImportSettingPanel(std::shared_ptr<QlnImportSetting> setting)
    : m_setting(std::move(setting))
{
    const auto form = AddNewChild<QlnLabelItemListLayoutPanel>("form", LabelItemGap, /* rowIndent */ 0);
    form->SetOuterMargin(FormMargin);
    form->AddLabelItem("ナレーター", makeNarratorSelector());
    const auto link = makeAdvancedLink();
    form->AddWideItem(link);
    // The attribute is used without a null check, so the link has to be in the form already.
    // Adding to the margin keeps what the form has set.
    link->FindTableCellAttribute()->margin.top += LinkTopMargin;

    // Attached before SetSize, so that the first resize already gives the form its bounds.
    SizeChanged += [this, &form = *form] { form.SetBounds(GetClientRect()); };
    SetSize({PanelWidth, form->GetPreferredHeight(PanelWidth)});
}

Ptr<NarratorSelector> ImportSettingPanel::makeNarratorSelector()
{
    auto selector = MakePtr<NarratorSelector>();
    selector->SetName("narratorSelector");
    selector->SetBordered(true);
    selector->SetFillWidth(true);
    // Attached before SetNarrator below, so that a change raised there reaches the record too; the
    // handler ignores whether the user made it.
    selector->NarratorChanged +=
        [this, &selector = *selector](bool) { m_setting->Narrator = selector.GetNarrator().Name; };

    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    // The empty list has to be ruled out because front() is the fallback when the stored name is
    // not found. With no controller or no narrators, the selector is returned without a choice and
    // the record's name is left alone.
    if (controller && !controller->GetNarrators().IsEmpty()) {
        const auto stored = controller->FindNarrator(m_setting->Narrator);
        selector->SetNarrator(stored.value_or(controller->GetNarrators().front()), /* byUser */ false);
    }
    return selector;
}

Ptr<Widget> ImportSettingPanel::makeAdvancedLink()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    GUIColorSet colors = GUIColorSet::Uniform(style.Base.ForeColor.Normal);
    colors.Hovered = style.EmphasisColor;

    const auto link = MakePtr<ColoredLabel>("高度な設定");
    link->SetName("advancedLink");
    link->SetColors(colors);
    link->SetCursor(MouseCursor::GetSystemCursor(MouseCursor::Kind::Hand));
    // Each click builds a new dialog, which reads the record's current values.
    link->Click +=
        [this](const MouseEventArg&) { MakePtr<AdvancedImportSettingDialog>(m_setting)->ShowModal(GetOwnerFrame()); };
    return link;
}

}
