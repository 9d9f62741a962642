#pragma once

#include "ZorlinGUI/Controls/ValueController.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

/// What the skin draws of a scroll bar.
struct ScrollBarParts {
    struct Part {
        RectF rect;
        bool hovered = false;
        bool pressed = false;
    };

    Part knob;
    Part up; ///< The button at the right or bottom end, which raises the value.
    Part down;
};

/// The range is the content's length and the page range its visible part, so the user can scroll from the minimum to
/// the maximum less the page range. The buttons and the track act once, on release.
class ScrollBar : public Widget, public ValueController<float> {
public:
    explicit ScrollBar(bool horizontal = false);

    bool IsHorizontal() const { return m_horizontal; }

    float GetPageRange() const { return m_pageRange; }
    void SetPageRange(float pageRange);

    /// The step of a button, an arrow key or a wheel notch.
    float GetSmallChange() const { return m_smallChange; }
    void SetSmallChange(float smallChange) { m_smallChange = smallChange; }

    /// SetValue, but no further than the last page.
    void ScrollTo(float value);
    void StepUp() { ScrollTo(GetValue() + m_smallChange); }
    void StepDown() { ScrollTo(GetValue() - m_smallChange); }

    /// Acts, and marks the event handled, only while the bar is enabled and visible.
    void ScrollByWheel(MouseWheelEventArg& event);

    RectF GetKnobRect(float value) const;
    RectF GetUpButtonRect() const;
    RectF GetDownButtonRect() const;

    Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

protected:
    void OnEndValueChange() override;
    void OnValueChanged() override;
    void OnMaximumChanged() override { Redraw(); }
    void OnMinimumChanged() override { Redraw(); }

private:
    enum class Part { None, Knob, UpButton, DownButton, Track };

    float along(Vector2 point) const { return m_horizontal ? point.x : point.y; }
    float length() const { return m_horizontal ? GetWidth() : GetHeight(); }
    float trackLength() const;
    float lastPageStart() const { return GetMaximum() - m_pageRange; }
    RectF section(float start, float extent, float sideMargin) const;
    Part partAt(Vector2 point) const;

    void handleMouseDown(Vector2 point);
    void handleMouseMove(Vector2 point);
    Part release();
    void handleMouseUp(Vector2 point);
    void handleKeyDown(KeyEventArg& event);

    bool m_horizontal;
    float m_pageRange = 10;
    float m_smallChange = 1;
    float m_grabOffset = 0; ///< From the knob's start to the pointer.
    Part m_hoveredPart = Part::None;
    Part m_pressedPart = Part::None;
};

}
