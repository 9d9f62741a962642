/*
 * Couples a draggable knob on a bar with a number input, so that both show one value. Drags and
 * edits go through moveValue, framed by OnBeginValueChange and OnEndValueChange. The value and
 * range hooks copy the state into the input while m_syncing is set, which keeps the input's own
 * events from coming back as edits.
 */
#include "ZorlinGUI/Controls/Slider.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

namespace {

/// A line of digits is higher than its font's size, so it starts this much above where that size would be centred.
constexpr float TextRise = 3;

}

Slider::Slider()
    : WidthScalableLayoutSupport(this)
    , m_numInput(AddNewChild<NumInput>("numInput"))
{
    m_numInput->SetAlignment(HorizontalAlignment::Center);
    SetMinimum(0);
    SetMaximum(1);
    addPointerHandlers();
    linkNumInput();
    SetSize(CurrentStyle().Slider.DefaultSize);
}

void Slider::addPointerHandlers()
{
    MouseDown += [this](const MouseEventArg& event) { handleMouseDown(event.Position()); };
    MouseMove += [this](const MouseEventArg& event) {
        // Ends a drag whose release did not reach the slider, so that each begin still gets its
        // end.
        if (!IsAnyButtonDown(event))
            endDrag();
        if (m_dragging)
            moveKnobTo(event.x - m_grabOffset);
        else
            m_knobHovered = GetKnobRect().Contains(event.Position());
        Redraw();
    };
    MouseUp += [this](const MouseEventArg&) { endDrag(); };
    MouseLeave += [this] { m_knobHovered = false; };
}

void Slider::linkNumInput()
{
    m_numInput->BeginValueChange += [this] {
        if (!m_syncing)
            OnBeginValueChange();
    };
    m_numInput->EndValueChange += [this] {
        if (m_syncing)
            return;
        moveValue(m_numInput->GetValue());
        OnEndValueChange();
    };
    m_numInput->VisibleChanged += [this] { LayoutNumInput(); };
    EnableChanged += [this] { m_numInput->SetEnable(IsEnable()); };
    SizeChanged += [this] { LayoutNumInput(); };
}

void Slider::syncNumInput()
{
    // Restores the former flag instead of `false`, so a nested call does not lift the guard of the
    // outer one.
    const ScopeGuard restore([this, wasSyncing = std::exchange(m_syncing, true)] { m_syncing = wasSyncing; });
    // The range goes first, so that the new value does not meet the old limits.
    m_numInput->SetMinimum(GetMinimum());
    m_numInput->SetMaximum(GetMaximum());
    m_numInput->SetValue(GetValue());
    Redraw();
}

void Slider::SetValueFormatter(NumInputArea::Converter toDisplay, NumInputArea::Converter fromText)
{
    m_numInput->SetValueConverter(std::move(toDisplay), std::move(fromText));
}

void Slider::LayoutNumInput()
{
    if (m_numInput->IsVisible()) {
        const GUIStyle& style = CurrentStyle();
        const float width = style.Slider.TextBoxWidth;
        const float spareHeight = GetHeight() - static_cast<float>(style.FontSize.Normal.px);
        m_numInput->SetBounds({GetWidth() - width, 0, width, GetHeight()});
        m_numInput->GetArea().SetWidth(width);
        // With a height of 30 and a font of 14, the inset is 16 / 2 - 3 = 5. With a height of 16
        // it would be -2 and becomes 0.
        m_numInput->GetArea().SetInset({0, std::max(0.0f, spareHeight / 2 - TextRise)});
    }
    Redraw();
}

RectF Slider::GetBarRect() const
{
    const auto& look = CurrentStyle().Slider;
    const float inputSpace = m_numInput->IsVisible() ? look.TextBoxMargin + m_numInput->GetWidth() : 0;
    // A width of 200, a knob of 16 and an input space of 58 leave 126. The bar starts at 8, so the
    // knob's left edge runs from 0 to 126.
    const float length = std::max(0.0f, GetWidth() - look.KnobSize - inputSpace);
    return {look.KnobSize / 2, (GetHeight() - look.BarWidth) / 2, length, look.BarWidth};
}

RectF Slider::GetKnobRect() const
{
    const float size = CurrentStyle().Slider.KnobSize;
    const float range = GetMaximum() - GetMinimum();
    // An empty range puts the knob at the start instead of dividing by zero.
    const float fraction = range > 0 ? (GetValue() - GetMinimum()) / range : 0;
    return {fraction * GetBarRect().width, (GetHeight() - size) / 2, size, size};
}

void Slider::moveKnobTo(float left)
{
    // The inverse of GetKnobRect: on a length of 126 with a range of 10 to 20, a left edge of 63
    // gives 15. Without any length there is nothing to divide by, and the value stays.
    if (const float length = GetBarRect().width; length > 0)
        moveValue(GetMinimum() + left / length * (GetMaximum() - GetMinimum()));
}

void Slider::handleMouseDown(Vector2 point)
{
    m_dragging = true;
    OnBeginValueChange();
    // A press beside the knob centres it on the pointer; one on the knob leaves the value alone.
    if (const RectF knob = GetKnobRect(); !knob.Contains(point))
        moveKnobTo(point.x - knob.width / 2);
    // Measured after that jump, so that the next move continues from where the knob really is.
    m_grabOffset = point.x - GetKnobRect().x;
    Redraw();
}

void Slider::endDrag()
{
    // Both a release and a move without a button lead here, but only the first one after a press
    // raises the end.
    if (std::exchange(m_dragging, false))
        OnEndValueChange();
}

void Slider::OnEndValueChange()
{
    ValueController::OnEndValueChange();
    Redraw();
}

void Slider::OnValueChanged()
{
    // Before the base call, so that the input already agrees with the value when that runs.
    syncNumInput();
    ValueController::OnValueChanged();
}

void Slider::OnMaximumChanged()
{
    syncNumInput();
}

void Slider::OnMinimumChanged()
{
    syncNumInput();
}

Property::Value Slider::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["Value"] = GetValue();
    properties["Max"] = GetMaximum();
    properties["Min"] = GetMinimum();
    return properties;
}

void Slider::CreateSkinElements()
{
    ResetFigure<SliderSkinElem>(*this);
}

void Slider::UpdateSkinElements()
{
    auto* elements = FindSkinElem<SliderSkinElem>(*this);
    if (!elements)
        return;
    const auto& look = CurrentStyle().Slider;
    SetBox(*elements->bar, GetBarRect(), look.BarColor.Get(StateOf(*this)), look.BarWidth / 2);
    elements->knob->SetRect(GetKnobRect());
    elements->knob->SetFillBrush(
        look.KnobColor.Get({.enabled = IsEnable(), .hovered = m_knobHovered, .pressed = m_dragging}));
}

}
