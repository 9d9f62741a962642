/*
 * Provides small helpers for building panels: a checked lookup of the caret's block, icon buttons
 * and preset sliders. The volume slider builds on the form slider and adds only a range and a
 * conversion.
 */
#include "QuillonLib/Views/Panels/PanelParts.h"

#include "QuillonLib/Model/QlnSlide.h"
#include "QuillonLib/Model/QlnValueRanges.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float PerCent = 100;

}

ScriptPtr GetCaretScript(const SlidePtr& slide)
{
    if (!slide || slide->CursorLine < 0 || slide->CursorLine >= slide->Scripts.Count())
        return nullptr;
    return slide->Scripts[slide->CursorLine];
}

Ptr<Button> AddIconButton(
    Widget& parent, StringRef name, Ptr<DrawableBitmap> icon, StringRef toolTip, Button::Style style)
{
    auto button = parent.AddNewChild<Button>(name, style);
    SetIconAndToolTip(*button, std::move(icon), toolTip);
    return button;
}

void SetIconAndToolTip(Button& button, Ptr<DrawableBitmap> icon, StringRef toolTip)
{
    button.toolTipText = toolTip;
    button.SetIcon(std::move(icon));
}

Ptr<Slider> MakeFormSlider(StringRef name, float minimum, float maximum)
{
    auto slider = MakePtr<Slider>();
    slider->SetName(name);
    slider->SetFillWidth(true);
    slider->SetMinimum(minimum);
    slider->SetMaximum(maximum);
    slider->GetNumInput()->SetDecimalPlaces(0);
    return slider;
}

Ptr<Slider> MakeVolumeSlider(StringRef name)
{
    // The limits are in the model's unit, not in per cent. Only the display is scaled: a volume of
    // 1.5 shows as 150, and an entered 80 becomes 0.8.
    auto slider = MakeFormSlider(name, ValueRanges::Volume.Minimum, ValueRanges::Volume.Maximum);
    slider->SetValueFormatter(
        [](float volume) { return volume * PerCent; }, [](float shown) { return shown / PerCent; });
    return slider;
}

}
