#pragma once

#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Quillon {

/// An arrow that leads from one section of a form down to the next.
class DownIconWid : public Zorlin::GUI::Widget, public Zorlin::GUI::WidthScalableLayoutSupport {
public:
    DownIconWid();

    void UpdateSkinElements() override;

private:
    const Zorlin::Ptr<Zorlin::BitmapElement> m_icon = GetFigure().AddNew<Zorlin::BitmapElement>("Icon");
};

}
