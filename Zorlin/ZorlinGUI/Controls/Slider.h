#pragma once

#include "ZorlinGUI/Controls/NumInput.h"

namespace Zorlin::GUI {

/// A knob on a bar, with a numeric input for the same value at its right. The range is 0 to 1 at first.
class Slider : public Widget, public ValueController<float>, public WidthScalableLayoutSupport {
public:
    Slider();

    /// When it is hidden, the bar takes the whole width.
    const Ptr<NumInput>& GetNumInput() const { return m_numInput; }

    /// Lets the numeric input show the value in another unit than it is stored in.
    void SetValueFormatter(NumInputArea::Converter toDisplay, NumInputArea::Converter fromText);

    void LayoutNumInput();
    RectF GetBarRect() const;
    RectF GetKnobRect() const;

    Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

protected:
    void OnEndValueChange() override;
    void OnValueChanged() override;
    void OnMaximumChanged() override;
    void OnMinimumChanged() override;

private:
    void addPointerHandlers();
    void linkNumInput();
    void syncNumInput();
    void moveKnobTo(float left);
    void handleMouseDown(Vector2 point);
    void endDrag();

    Ptr<NumInput> m_numInput;
    bool m_syncing = false; ///< The numeric input's events come from the slider itself.
    bool m_knobHovered = false;
    bool m_dragging = false;
    float m_grabOffset = 0; ///< From the knob's left edge to the pointer.
};

}
