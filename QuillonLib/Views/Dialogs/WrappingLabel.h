#pragma once

#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Quillon {

/// A note in a form. Unlike a label it breaks its lines at the width on offer, and so never makes the form wider.
class WrappingLabel : public Zorlin::GUI::Widget, public Zorlin::GUI::WidthScalableLayoutSupport {
public:
    explicit WrappingLabel(Zorlin::StringRef text);

    float GetPreferredHeight(float width) const override;
    void UpdateSkinElements() override;

private:
    void layOut(Zorlin::TextElement& element, float width) const;

    const Zorlin::Ptr<Zorlin::TextElement> m_textElement = GetFigure().AddNew<Zorlin::BitmapTextElement>("Text");
};

}
