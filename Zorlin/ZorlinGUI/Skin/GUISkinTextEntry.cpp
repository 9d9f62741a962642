#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinGUI/Controls/NumInput.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

namespace {

constexpr float PlaceholderIndent = 4;

}

void GUISkin::CreateTextBoxSkin(TextBox& textBox, const TextBoxSkinParts& parts)
{
    ResetFigure<TextBoxSkinElem>(textBox);
    textBox.GetFigure().Add(parts.lines);
}

void GUISkin::UpdateTextBoxSkin(TextBox& textBox, const TextBoxSkinParts& parts)
{
    auto* elements = FindSkinElem<TextBoxSkinElem>(textBox);
    if (!elements)
        return;
    const auto& look = m_style->TextBox;
    const auto state = StateOf(textBox);

    // The clip is one unit wider on both sides than the text, so that a caret at either end shows whole.
    parts.lines->SetTransform(Matrix3x3::Translation(textBox.GetPadding()));
    parts.lines->SetClip({-1, 0, parts.visibleSize.width + 2, parts.visibleSize.height});
    parts.content->SetTransform(Matrix3x3::Translation(parts.scrollOffset));

    SetBox(*elements->background, textBox.GetClientRect(), look.BackColor.Get(state), look.Round);
    SetOutline(*elements->background, textBox.IsNoBorder() ? 0 : look.BorderWidth, look.BorderColor.Get(state));

    elements->placeholder->SetVisible(textBox.IsEmpty() && !textBox.GetPlaceholder().IsEmpty());
    SetCaption(*elements->placeholder, m_smallFont, textBox.GetPlaceholder(), look.PlaceholderColor.Normal);
    elements->placeholder->SetPosition(textBox.GetPadding() + Vector2{PlaceholderIndent, 0});

    const Vector2 caretTop = textBox.GetCaretPoint();
    parts.caret->SetVisible(textBox.IsFocused() && parts.caretOn);
    SetLine(*parts.caret, caretTop, caretTop + Vector2{0, GetEditLineHeight(textBox.GetFont())}, 1, Color::Black());
}

void GUISkin::UpdateSelectionRect(const Widget& owner, RectElement& rect)
{
    rect.SetFillBrush(m_style->TextBox.SelectRangeColor.Get(StateOf(owner)));
    rect.SetStrokeWidth(0);
}

void GUISkin::CreateNumInputSkin(NumInput& input, const Ptr<GroupElement>& inputArea)
{
    ResetFigure<NumInputSkinElem>(input);
    FindSkinElem<NumInputSkinElem>(input)->inputArea->Add(inputArea);
}

void GUISkin::UpdateNumInputSkin(NumInput& input)
{
    auto* elements = FindSkinElem<NumInputSkinElem>(input);
    if (!elements)
        return;
    const auto& look = m_style->NumInput;
    const auto state = StateOf(input);
    const RectF client = input.GetClientRect();
    SetBox(*elements->background, client, look.BackColor.Get(state), look.Round);
    SetOutline(*elements->background, look.BorderWidth, look.BorderColor.Get(state));

    TextElement& unit = *elements->unitText;
    unit.SetVisible(!input.GetUnitText().IsEmpty());
    SetCaption(unit, m_normalFont, input.GetUnitText(), look.UnitTextColor.Get(state));
    unit.SetPosition({client.Right() - look.UnitAreaWidth, (client.height - unit.GetLayoutRect().height) / 2 - 1});
}

}
