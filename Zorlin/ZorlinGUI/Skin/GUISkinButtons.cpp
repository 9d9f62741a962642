/*
 * Builds and updates the figures of buttons, labels, check boxes and radio buttons. A Create
 * operation gives the widget a new record of elements; the matching Update finds that record by
 * its type, picks a style group, and sets the elements with the colours for the current
 * interaction state. The Fit operations measure with the same font that the Update draws with, so
 * the two must change together. Check boxes and radio buttons share their sizing, box position and
 * caption through the helpers below.
 */
#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinCore/Graphics/AspectFit.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/RadioButton.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

namespace {

constexpr Color FocusMarkColor = Color::FromBytes(128, 128, 128);
constexpr float FocusMarkInset = 3;
constexpr float CheckMarkScale = 0.8f;
constexpr float RadioDotInset = 4;

// Returns a reference to the skin's own font pointer, which UpdateFonts later assigns anew, so use
// it at once and do not store it.
const Ptr<const Font>& buttonFont(const GUISkin& skin, Button::Style style)
{
    switch (style) {
    case Button::Style::Button4:
        return skin.GetExtra1Font();
    case Button::Style::Button5:
        return skin.GetExtra2Font();
    case Button::Style::Button6:
        return skin.GetExtra3Font();
    default:
        return skin.GetNormalFont();
    }
}

// The fill is transparent so that the button's face shows through, and the mark takes the button's
// own corner radius.
void updateFocusMark(RectElement& mark, const Button& button, float cornerRadius)
{
    mark.SetVisible(button.IsFocused());
    SetBox(mark, button.GetClientRect().Inflated(-FocusMarkInset), Color::Transparent(), cornerRadius);
    mark.SetStrokeWidth(1);
    mark.SetStrokeBrush(FocusMarkColor);
}

void updateIcon(BitmapElement& element, const Button& button, const Margin& margin, const Color& tint)
{
    // The area inside the margins: a button of 40 by 24 with margins of 4 leaves {4, 4, 32, 16}.
    const RectF box{
        margin.left, margin.top, button.GetWidth() - margin.Horizontal(), button.GetHeight() - margin.Vertical()};
    const Ptr<DrawableBitmap>& icon = button.GetIcon();
    // The size is asked of an existing icon only. Without one, SetPicture hides the element and
    // ignores the rectangle.
    SetPicture(element, icon, icon ? FitRectKeepingAspect(box, icon->GetSize().As<float>()) : box, tint);
}

// The width must match where updateCheckableText starts the text: a box of 16, a margin of 6 and a
// text of 60 make 82. The height comes from the style alone, whatever the text measures.
void fitCheckable(CheckableButton& control, const Ptr<const Font>& font, const GUIStyle::CheckGroup& look)
{
    if (!control.IsAutoSize())
        return;
    const float textWidth = MeasureText(font, control.GetText()).width;
    control.SetSize({textWidth + look.BoxSize + look.TextLeftMargin, look.DefaultHeight});
}

void updateCheckableText(TextElement& text, const Widget& control, const Ptr<const Font>& font,
    const GUIStyle::CheckGroup& look, InteractionState state)
{
    SetCaption(text, font, control.GetText(), look.TextColor.Get(state));
    PlaceText(text, look.BoxSize + look.TextLeftMargin, control.GetClientRect());
}

// At the left edge, centred vertically: a box of 16 in a control 24 high starts at y = 4.
RectF checkableBox(const Widget& control, const GUIStyle::CheckGroup& look)
{
    return {0, (control.GetHeight() - look.BoxSize) / 2, look.BoxSize, look.BoxSize};
}

}

void GUISkin::CreateButtonSkin(Button& button)
{
    ResetFigure<ButtonSkinElem>(button);
}

void GUISkin::UpdateButtonSkin(Button& button)
{
    auto* elements = FindSkinElem<ButtonSkinElem>(button);
    if (!elements)
        return;
    const bool showsIcon = button.ShowsIcon();
    // A toggled button changes its style group only while it shows an icon; with a caption it
    // keeps the group of its style.
    const auto& look = showsIcon && button.IsToggled() ? m_style->ToggledIconButton
                                                       : Button::GetStyleGroup(*m_style, button.GetStyle());
    const auto state = StateOf(button, button.IsPressed());
    // Of the buttons that show an icon, only FramedIcon keeps its border. The others get an
    // outline of width 0, but still their background fill.
    const bool isFramed = !showsIcon || button.GetStyle() == Button::Style::FramedIcon;

    SetBox(*elements->background, button.GetClientRect(), look.BackColor.Get(state), look.Round);
    SetOutline(*elements->background, isFramed ? look.BorderWidth : 0, look.BorderColor.Get(state));
    elements->text->SetVisible(!showsIcon);
    if (showsIcon) {
        // The icon is tinted with the text colour, so it follows hovering, pressing and disabling
        // as a caption would.
        updateIcon(*elements->icon, button, look.IconMargin, look.TextColor.Get(state));
        return;
    }
    // Hides the icon that an earlier update may have shown, as the same record serves both looks.
    elements->icon->SetVisible(false);
    SetCaption(*elements->text, buttonFont(*this, button.GetStyle()), button.GetText(), look.TextColor.Get(state));
    CenterText(*elements->text, button.GetClientRect());
    updateFocusMark(*elements->focusMark, button, look.Round);
}

void GUISkin::FitLabelSize(Label& label)
{
    if (!label.IsAutoSize())
        return;
    const SizeF textSize = MeasureText(m_normalFont, label.GetText());
    // The style's height is a minimum: with a default of 20, a text 30 high gives 30 and one 12
    // high gives 20.
    label.SetSize({textSize.width, std::max(m_style->Label.DefaultHeight, textSize.height)});
}

void GUISkin::CreateLabelSkin(Label& label)
{
    ResetFigure<LabelSkinElem>(label);
}

void GUISkin::UpdateLabelSkin(Label& label, const GUIColorSet& textColors)
{
    auto* elements = FindSkinElem<LabelSkinElem>(label);
    if (!elements)
        return;
    // The colours come from the caller, not from the style. StateOf is called without a pressed
    // argument, so the Pressed colour is not used here.
    SetCaption(*elements->text, m_normalFont, label.GetText(), textColors.Get(StateOf(label)));
    PlaceText(*elements->text, 0, label.GetClientRect());
}

void GUISkin::FitCheckBoxSize(CheckBox& checkBox)
{
    fitCheckable(checkBox, m_normalFont, m_style->CheckBox);
}

void GUISkin::CreateCheckBoxSkin(CheckBox& checkBox)
{
    ResetFigure<CheckBoxSkinElem>(checkBox);
}

void GUISkin::UpdateCheckBoxSkin(CheckBox& checkBox, CheckState check)
{
    auto* elements = FindSkinElem<CheckBoxSkinElem>(checkBox);
    if (!elements)
        return;
    const auto& look = m_style->CheckBox;
    // Whether the control is pressed comes from the caller's CheckState; enabled and hovered are
    // read from the widget.
    const auto state = StateOf(checkBox, check.pressed);
    updateCheckableText(*elements->text, checkBox, m_normalFont, look, state);

    const RectF box = checkableBox(checkBox, look);
    // Being checked selects another set of fill colours, while the border uses the same set either
    // way.
    const GUIColorSet& fill = check.checked ? look.BoxCheckedBackColor : look.BoxBackColor;
    SetBox(*elements->boxBackground, box, fill.Get(state), look.BoxRound);
    SetOutline(*elements->boxBackground, look.BoxBorderWidth, look.BoxBorderColor.Get(state));

    elements->checkMarkGroup->SetVisible(check.checked);
    // An unchecked mark keeps its old path and colour. That does not show, because the update that
    // makes it visible again sets both.
    if (!check.checked)
        return;
    // A box of 20 gets a mark of 16 with an inset of 2 on each side.
    const float markSize = CheckMarkScale * look.BoxSize;
    const float markInset = (look.BoxSize - markSize) / 2;
    elements->checkMark->SetPath(MakeCheckMarkPath({0, 0, markSize, markSize}));
    elements->checkMark->SetFillBrush(look.BoxCheckColor.Get(state));
    // The path starts at the origin and its group is moved into the box, so the path depends on
    // the box size alone. The inset is enough for x because checkableBox puts the box at x = 0.
    elements->checkMarkGroup->SetTransform(Matrix3x3::Translation(markInset, box.y + markInset));
}

void GUISkin::FitRadioButtonSize(RadioButton& radioButton)
{
    fitCheckable(radioButton, m_normalFont, m_style->RadioButton);
}

void GUISkin::CreateRadioButtonSkin(RadioButton& radioButton)
{
    ResetFigure<RadioButtonSkinElem>(radioButton);
}

void GUISkin::UpdateRadioButtonSkin(RadioButton& radioButton, CheckState check)
{
    auto* elements = FindSkinElem<RadioButtonSkinElem>(radioButton);
    if (!elements)
        return;
    const auto& look = m_style->RadioButton;
    const auto state = StateOf(radioButton, check.pressed);
    updateCheckableText(*elements->text, radioButton, m_normalFont, look, state);

    const RectF box = checkableBox(radioButton, look);
    elements->boxBackground->SetRect(box);
    elements->boxBackground->SetFillBrush(look.BoxBackColor.Get(state));
    // The outline is 1 wide whatever the style says, unlike the check box's, which uses
    // BoxBorderWidth.
    SetOutline(*elements->boxBackground, 1, look.BoxBorderColor.Get(state));

    elements->dot->SetVisible(check.checked);
    // The inset is fixed while the box size comes from the style, so the dot grows with the box.
    elements->dot->SetRect(box.Inflated(-RadioDotInset));
    elements->dot->SetFillBrush(look.BoxCheckColor.Get(state));
}

}
