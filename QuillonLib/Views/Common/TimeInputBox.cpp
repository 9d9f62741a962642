/*
 * Sets up a numeric input with the model's WaitSeconds limits, one decimal place and a unit after
 * the right-aligned number.
 */
#include "QuillonLib/Views/Common/TimeInputBox.h"

#include "QuillonLib/Model/QlnValueRanges.h"

namespace Quillon {

namespace {

constexpr float Width = 80;

}

TimeInputBox::TimeInputBox()
{
    SetMinimum(ValueRanges::WaitSeconds.Minimum);
    SetMaximum(ValueRanges::WaitSeconds.Maximum);
    SetDecimalPlaces(1);
    SetAlignment(Zorlin::HorizontalAlignment::Right);
    SetUnitText("秒");
    SetWidth(Width);
}

}
