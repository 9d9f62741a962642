#pragma once

#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

/// A widget that is one filled and outlined rectangle. Redraw it after changing the three members.
class ColoredPanel : public Widget {
public:
    ColoredPanel();

    Brush fillBrush; ///< The style's back colour at first.
    Brush strokeBrush = Color::Black();
    StrokeStyle strokeStyle{.width = 1};

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    Ptr<RectElement> m_rect = MakePtr<RectElement>();
};

}
