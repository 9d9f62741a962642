#include "ZorlinGUI/Widgets/TextInput.h"

#include "ZorlinGUI/Frames/Frame.h"

namespace Zorlin::GUI {

void TextInput::SetCompostionRegion(const RectF& region)
{
    const auto& widget = dynamic_cast<const Widget&>(*this);
    if (Frame* frame = widget.GetOwnerFrame())
        frame->SetCompostionRegion(region.Translated(widget.GetPositionInFrame()));
}

}
