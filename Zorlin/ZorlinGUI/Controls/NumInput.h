#pragma once

#include "ZorlinGUI/Controls/NumInputArea.h"
#include "ZorlinGUI/Controls/ValueController.h"
#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Zorlin::GUI {

/// A field for one number. Enter and the loss of the focus commit what was typed; Up and Down step the value by 1.
class NumInput : public Widget, public ValueController<float>, public WidthScalableLayoutSupport {
public:
    NumInput();

    /// Lets the box show the value in another unit than it is stored in. A NaN from `fromText` refuses the text.
    void SetValueConverter(NumInputArea::Converter toDisplay, NumInputArea::Converter fromText);

    /// 2 at first.
    void SetDecimalPlaces(int decimals) { m_area.SetDecimalPlaces(decimals); }
    void SetAlignment(HorizontalAlignment alignment) { m_area.SetAlignment(alignment); }

    /// Shown at the right end.
    const String& GetUnitText() const { return m_unitText; }
    void SetUnitText(StringRef text);

    NumInputArea& GetArea() { return m_area; }
    void LayoutInputArea();

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

protected:
    void OnEndValueChange() override;
    void OnMaximumChanged() override { m_area.SetLimits(GetMinimum(), GetMaximum()); }
    void OnMinimumChanged() override { m_area.SetLimits(GetMinimum(), GetMaximum()); }

private:
    void addPointerHandlers();
    void addKeyboardHandlers();
    void takeValueFromArea();

    NumInputArea m_area;
    String m_unitText;
    bool m_dragging = false;
};

}
