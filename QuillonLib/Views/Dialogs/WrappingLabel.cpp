/*
 * Shows text wrapped to the width it is given, through one layOut that both the measuring and the
 * drawing use, so that the height reported fits what is drawn.
 */
#include "QuillonLib/Views/Dialogs/WrappingLabel.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

/// A form measures the heights of its rows at their least width, before it stretches them.
constexpr float MinimumWidth = 330;

}

WrappingLabel::WrappingLabel(StringRef text)
    : WidthScalableLayoutSupport(this)
{
    SetFillWidth(true);
    SetMinimumWidth(MinimumWidth);
    SetText(text);
    SizeChanged += [this] { Redraw(); };
}

float WrappingLabel::GetPreferredHeight(float width) const
{
    // Measured on an element of its own, so that asking about a width leaves the displayed one
    // alone.
    const auto probe = MakePtr<BitmapTextElement>();
    layOut(*probe, width);
    return probe->MeasureText().height;
}

void WrappingLabel::UpdateSkinElements()
{
    layOut(*m_textElement, GetWidth());
}

void WrappingLabel::layOut(TextElement& element, float width) const
{
    element.SetMaxWidth(width);
    SetCaption(element, CurrentSkin().GetNormalFont(), GetText(), CurrentStyle().Label.TextColor.Normal);
}

}
