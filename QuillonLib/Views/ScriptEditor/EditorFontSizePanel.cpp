/*
 * Builds a popup with a label and a slider that starts at the stored font size. Each change of the
 * slider is written to the preferences first and then announced through Changed, so listeners can
 * read the new size from there. The children are laid out again whenever the inner panel changes
 * size.
 */
#include "QuillonLib/Views/ScriptEditor/EditorFontSizePanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Controls/ColoredPanel.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/Slider.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF PopupSize{240, 50};
constexpr Color FrameColor = Color::FromBytes(253, 253, 253);

}

EditorFontSizePanel::EditorFontSizePanel()
{
    SetName("EditorFontSizePanel");
    SetText("EditorFontSizePanel");
    SetBackColor(FrameColor);

    const auto panel = MakePtr<ColoredPanel>();
    panel->strokeBrush = GetQuillonGUIStyle()->Base.BorderColor.Normal;
    m_label = panel->AddNewChild<Label>("label", "フォントサイズ");
    m_sizeSlider = panel->AddNewChild<Slider>("sizeSlider");
    m_sizeSlider->SetMaximum(MaximumSize);
    m_sizeSlider->SetMinimum(MinimumSize);
    m_sizeSlider->GetNumInput()->SetDecimalPlaces(0);
    // Set before the handlers are attached, so that opening the popup neither writes the setting
    // nor raises Changed.
    m_sizeSlider->SetValue(QuillonApplication::GetInstance().GetPreferences().GetEditorFontSize());

    // Runs on both slider events, so Changed may come more than once for the same value.
    const auto apply = [this] {
        QuillonApplication::GetInstance().GetPreferences().SetEditorFontSize(m_sizeSlider->GetValue());
        Changed();
    };
    m_sizeSlider->ValueChanged += apply;
    m_sizeSlider->EndValueChange += apply;

    // Attached before the panel becomes the main widget, so a size that it is given then is laid
    // out too. The panel is captured by reference, since a counted pointer in its own event would
    // keep it alive forever.
    panel->SizeChanged += [this, &content = *panel] { layoutChildren(content.GetClientRect()); };
    SetClientSize(PopupSize);
    SetMainWidget(panel);
}

// The label keeps its size and the slider takes the width that is left. With a margin of 10, a
// client of 240 by 50 at the origin and a label 80 wide, the slider runs from x 100 to 230.
void EditorFontSizePanel::layoutChildren(const RectF& client)
{
    const float margin = GetQuillonGUIStyle()->PanelPadding;
    const RectF area = client.Inflated(-margin);
    if (area.IsEmpty())
        return;

    // Scaling the label's box down would cut its text, so the box keeps its size.
    m_label->SetPosition({area.x, area.Center().y - m_label->GetHeight() / 2});

    const float left = m_label->GetBounds().Right() + margin;
    const float height = m_sizeSlider->GetHeight();
    m_sizeSlider->SetBounds({left, area.Center().y - height / 2, area.Right() - left, height});
}

}
