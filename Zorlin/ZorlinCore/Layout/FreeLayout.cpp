#include "ZorlinCore/Layout/FreeLayout.h"

namespace Zorlin::LayoutAlgorithms {

float FreeLayout::GetRequestedWidth(const LayoutElement* element) const
{
    return element ? element->GetBounds().width : 0;
}

float FreeLayout::GetPreferredWidth(const LayoutElement* element) const
{
    return element ? element->GetBounds().width : 0;
}

float FreeLayout::GetPreferredHeight(const LayoutElement* element, float) const
{
    return element ? element->GetBounds().height : 0;
}

void FreeLayout::Layout(LayoutElement* element)
{
    if (!element)
        return;
    for (LayoutElement* child : element->GetLayoutChildren())
        child->Layout();
}

}
