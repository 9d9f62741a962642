/*
 * Turns pointer, wheel and key input into a value and lays out the knob and the two end buttons
 * for the skin. A press records the part under the pointer, moves drag the knob, and the release
 * ends the drag or makes one step or page. Geometry is computed along the bar's axis, so both
 * orientations share the code. The knob's rectangle is derived from the value whenever it is
 * needed, not stored.
 */
#include "ZorlinGUI/Controls/ScrollBar.h"

#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Native/VirtualKey.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

ScrollBar::ScrollBar(bool horizontal)
    : m_horizontal(horizontal)
{
    const auto& look = CurrentStyle().ScrollBar;
    SetMinimum(0);
    SetMaximum(100);
    SetSize(horizontal ? SizeF{look.DefaultLength, look.DefaultWidth} : SizeF{look.DefaultWidth, look.DefaultLength});

    MouseDown += [this](const MouseEventArg& event) { handleMouseDown(event.Position()); };
    MouseMove += [this](const MouseEventArg& event) {
        // A button let go outside the bar may bring no MouseUp here. The first move without a
        // button then ends the press, so the knob stops following the pointer and no step is made.
        if (m_pressedPart != Part::None && !IsAnyButtonDown(event))
            release();
        handleMouseMove(event.Position());
    };
    MouseUp += [this](const MouseEventArg& event) { handleMouseUp(event.Position()); };
    MouseLeave += [this] { m_hoveredPart = Part::None; };
    MouseWheel += [this](MouseWheelEventArg& event) { ScrollByWheel(event); };
    KeyDown += [this](KeyEventArg& event) { handleKeyDown(event); };
}

void ScrollBar::SetPageRange(float pageRange)
{
    m_pageRange = pageRange;
    Redraw();
}

void ScrollBar::ScrollTo(float value)
{
    SetValue(std::min(value, lastPageStart()));
}

void ScrollBar::ScrollByWheel(MouseWheelEventArg& event)
{
    if (!IsEnable() || !IsVisible())
        return;
    // A positive delta lowers the value, towards the start of the content.
    ScrollTo(GetValue() - m_smallChange * event.delta);
    event.handled = true;
}

float ScrollBar::trackLength() const
{
    // A bar shorter than its two buttons gives 0 rather than a negative length.
    return std::max(0.0f, length() - 2 * CurrentStyle().ScrollBar.ButtonSize);
}

// Maps a stretch along the bar to a rectangle; the margin is taken off both sides across it.
RectF ScrollBar::section(float start, float extent, float sideMargin) const
{
    if (m_horizontal)
        return {start, sideMargin, extent, GetHeight() - 2 * sideMargin};
    return {sideMargin, start, GetWidth() - 2 * sideMargin, extent};
}

RectF ScrollBar::GetKnobRect(float value) const
{
    const auto& look = CurrentStyle().ScrollBar;
    const float track = trackLength();
    const float range = GetMaximum() - GetMinimum();
    // When the page covers the whole range there is nothing to scroll, and the knob fills the
    // track. This also keeps the division below from a zero range.
    if (range <= 0 || range <= m_pageRange)
        return section(look.ButtonSize, track, look.KnobSideMargin);
    const float knobLength = m_pageRange / range * track;
    // With range 0 to 100, page 10 and track 200 the knob is 20 long, and value 50 puts it at
    // offset 100. Value 95 would give 190, but the limit of 180 keeps the knob inside the track.
    const float offset = std::min((value - GetMinimum()) / range * track, track - knobLength);
    return section(look.ButtonSize + offset, knobLength, look.KnobSideMargin);
}

RectF ScrollBar::GetUpButtonRect() const
{
    const float size = CurrentStyle().ScrollBar.ButtonSize;
    return section(length() - size, size, 0);
}

RectF ScrollBar::GetDownButtonRect() const
{
    return section(0, CurrentStyle().ScrollBar.ButtonSize, 0);
}

ScrollBar::Part ScrollBar::partAt(Vector2 point) const
{
    // The knob is tested first, so it wins where rectangles overlap. A point in none of the three
    // counts as track.
    if (GetKnobRect(GetValue()).Contains(point))
        return Part::Knob;
    if (GetUpButtonRect().Contains(point))
        return Part::UpButton;
    return GetDownButtonRect().Contains(point) ? Part::DownButton : Part::Track;
}

void ScrollBar::handleMouseDown(Vector2 point)
{
    m_pressedPart = partAt(point);
    if (m_pressedPart == Part::Knob) {
        // Remembering where the knob was gripped keeps it from jumping to the pointer on the first
        // move.
        m_grabOffset = along(point - GetKnobRect(GetValue()).Position());
        OnBeginValueChange();
    }
    Redraw();
}

void ScrollBar::handleMouseMove(Vector2 point)
{
    if (m_pressedPart == Part::Knob && trackLength() > 0) {
        // Reverses the offset in GetKnobRect. With buttons of 16, a track of 200 and a grip of 5,
        // a pointer at 121 gives (121 - 5 - 16) / 200 = 0.5, the middle of the range. The check
        // for a positive track length guards this division.
        const float fraction = (along(point) - m_grabOffset - CurrentStyle().ScrollBar.ButtonSize) / trackLength();
        moveValue(std::min(GetMinimum() + fraction * (GetMaximum() - GetMinimum()), lastPageStart()));
    } else if (m_pressedPart != Part::UpButton && m_pressedPart != Part::DownButton) {
        m_hoveredPart = partAt(point);
        Redraw();
    }
}

ScrollBar::Part ScrollBar::release()
{
    // The part is cleared before OnEndValueChange, so the redraw there no longer shows the knob as
    // pressed. Without a press this returns None, and the caller does nothing with it.
    const Part released = std::exchange(m_pressedPart, Part::None);
    if (released == Part::Knob)
        OnEndValueChange();
    return released;
}

void ScrollBar::handleMouseUp(Vector2 point)
{
    const Part released = release();
    if (released == Part::UpButton) {
        StepUp();
    } else if (released == Part::DownButton) {
        StepDown();
    } else if (released == Part::Track) {
        // The side is judged by where the pointer is released, not where it was pressed. With a
        // page of 10, value 50 goes to 40 before the knob and to 60 after it.
        const bool isBeforeKnob = along(point) <= along(GetKnobRect(GetValue()).Position());
        ScrollTo(GetValue() + (isBeforeKnob ? -m_pageRange : m_pageRange));
    }
    Redraw();
}

void ScrollBar::handleKeyDown(KeyEventArg& event)
{
    if (event.key == (m_horizontal ? VirtualKey::Right : VirtualKey::Down))
        StepUp();
    else if (event.key == (m_horizontal ? VirtualKey::Left : VirtualKey::Up))
        StepDown();
    else
        return;
    // Reached only for the two arrow keys along the bar's axis; other keys stay unhandled.
    event.handled = true;
}

void ScrollBar::OnEndValueChange()
{
    ValueController::OnEndValueChange();
    Redraw();
}

void ScrollBar::OnValueChanged()
{
    ValueController::OnValueChanged();
    Redraw();
}

Property::Value ScrollBar::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["KnobRect"] = GetKnobRect(GetValue());
    properties["UpButtonRect"] = GetUpButtonRect();
    properties["DownButtonRect"] = GetDownButtonRect();
    properties["Value"] = GetValue();
    properties["Max"] = GetMaximum();
    properties["Min"] = GetMinimum();
    properties["PageRange"] = m_pageRange;
    properties["SmallChange"] = m_smallChange;
    return properties;
}

void ScrollBar::CreateSkinElements()
{
    CurrentSkin().CreateScrollBarSkin(*this);
}

void ScrollBar::UpdateSkinElements()
{
    const auto describe = [this](Part part, const RectF& rect) {
        return ScrollBarParts::Part{rect, m_hoveredPart == part, m_pressedPart == part};
    };
    CurrentSkin().UpdateScrollBarSkin(*this,
        {
            .knob = describe(Part::Knob, GetKnobRect(GetValue())),
            .up = describe(Part::UpButton, GetUpButtonRect()),
            .down = describe(Part::DownButton, GetDownButtonRect()),
        });
}

}
