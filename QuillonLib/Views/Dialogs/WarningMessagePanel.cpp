/*
 * Draws a balloon with an arrow at the top or the bottom and keeps a button centred in it. PointAt
 * chooses the side and sets the bounds; UpdateSkinElements later draws the arrow from the choice
 * it stored. The heights are fixed, so the message, label and button stay where they are in the
 * panel when the side changes.
 */
#include "QuillonLib/Views/Dialogs/WarningMessagePanel.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float Height = 120;
constexpr float Overhang = 40; ///< Beyond each side of the field.
constexpr float MinSpaceBelow = 40;
constexpr float ArrowHeight = 8; ///< Also half its width.
constexpr float CornerRadius = 6;
constexpr float MessageBottom = 48;
// From the top, the body spans 8 to 112, the message ends at 48, the label at 68, and the button
// takes 78 to 102.
constexpr float LabelBottom = Height - 52;
constexpr float ButtonHeight = 24;
constexpr float ButtonBottom = Height - 18;
constexpr Color BalloonColor = Color::FromBytes(60, 60, 60);

struct BalloonSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> body = figure.AddNew<RectElement>("Body");
    Ptr<PathElement> arrow = figure.AddNew<PathElement>("Arrow");
    Ptr<MutableTextElement> message = figure.AddNew<MutableTextElement>("Message");
    Ptr<MutableTextElement> label = figure.AddNew<MutableTextElement>("Label");
};

// The tip may lie above or below baseY, so one function serves both directions.
GraphicsPath makeArrow(Vector2 tip, float baseY)
{
    GraphicsPath path;
    path.BeginFigure(tip);
    path.LineTo({tip.x - ArrowHeight, baseY});
    path.LineTo({tip.x + ArrowHeight, baseY});
    path.EndFigure(true);
    return path;
}

}

WarningMessagePanel::WarningMessagePanel()
    : m_resetButton(AddNewChild<Button>("ResetButton", Button::Style::Cancel, "リセット"))
{
    m_resetButton->SetHeight(ButtonHeight);
    // The field keeps the focus: losing it would end its edit.
    m_resetButton->SetFocusOnClick(false);
    SizeChanged += [this] {
        m_resetButton->SetPosition({(GetWidth() - m_resetButton->GetWidth()) / 2, ButtonBottom - ButtonHeight});
    };
}

void WarningMessagePanel::SetLabel(StringRef label)
{
    m_label = label;
    Redraw();
}

void WarningMessagePanel::PointAt(const RectF& field, float bottom)
{
    // With a field from 300 to 320, the balloon needs 320 + 120 + 40 = 480. If bottom is 470 it
    // goes above, from 180 to 300; at 480 it still goes below.
    m_isAbove = field.Bottom() + Height + MinSpaceBelow > bottom;
    SetBounds({field.x - Overhang, m_isAbove ? field.y - Height : field.Bottom(), field.width + 2 * Overhang, Height});
    Redraw();
}

Property::Value WarningMessagePanel::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["Label"] = m_label;
    return properties;
}

void WarningMessagePanel::CreateSkinElements()
{
    ResetFigure<BalloonSkinElem>(*this);
}

void WarningMessagePanel::UpdateSkinElements()
{
    // Nothing can be drawn before CreateSkinElements has made the elements.
    const auto* skin = FindSkinElem<BalloonSkinElem>(*this);
    if (!skin)
        return;
    const float width = GetWidth();
    // Leaves room for the arrow at both ends, though only one is used, so that the body does not
    // shift with the side.
    const RectF body{0, ArrowHeight, width, Height - 2 * ArrowHeight};
    SetBox(*skin->body, body, BalloonColor, CornerRadius);
    skin->arrow->SetPath(m_isAbove ? makeArrow({width / 2, Height}, body.Bottom()) : makeArrow({width / 2, 0}, body.y));
    skin->arrow->SetFillBrush(BalloonColor);

    const auto showLine = [&](TextElement& element, StringRef text, float top, float bottom) {
        SetCaption(element, CurrentSkin().GetNormalFont(), text, Color::White());
        CenterText(element, {0, top, width, bottom - top});
    };
    showLine(*skin->message, GetText(), body.y, MessageBottom);
    showLine(*skin->label, m_label, MessageBottom, LabelBottom);
}

}
