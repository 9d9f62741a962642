#include "QuillonLib/Views/Common/TimeInputBox.h"

namespace Quillon {

namespace {

constexpr float Width = 80;

}

TimeInputBox::TimeInputBox()
{
    SetMinimum(0);
    SetDecimalPlaces(1);
    SetAlignment(Zorlin::HorizontalAlignment::Right);
    SetUnitText("秒");
    SetWidth(Width);
}

}
