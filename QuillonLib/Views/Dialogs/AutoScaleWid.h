#pragma once

#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Quillon {

/// An empty container that takes the width which a form offers it. Whoever fills it also places its children.
class AutoScaleWid : public Zorlin::GUI::Widget, public Zorlin::GUI::WidthScalableLayoutSupport {
public:
    static constexpr Zorlin::SizeF DefaultSize{140, 32};

    AutoScaleWid()
        : WidthScalableLayoutSupport(this)
    {
        SetFillWidth(true);
        SetSize(DefaultSize);
    }
};

}
