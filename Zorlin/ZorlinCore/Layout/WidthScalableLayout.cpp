#include "ZorlinCore/Layout/WidthScalableLayout.h"

namespace Zorlin::LayoutAlgorithms {

float WidthScalableLayout::GetRequestedWidth(const LayoutElement* element) const
{
    return m_fill ? LayoutElement::FillWidth : FreeLayout::GetRequestedWidth(element);
}

float WidthScalableLayout::GetPreferredWidth(const LayoutElement* element) const
{
    return m_fill && element ? element->GetMinimumWidth() : FreeLayout::GetPreferredWidth(element);
}

}
