#pragma once

#include "ZorlinCore/Layout/LayoutElement.h"

namespace Zorlin::LayoutAlgorithms {

/// The element wants the size that it has, and its children keep their bounds.
class FreeLayout : public LayoutElement::Algorithm {
public:
    float GetRequestedWidth(const LayoutElement* element) const override;
    float GetPreferredWidth(const LayoutElement* element) const override;
    float GetPreferredHeight(const LayoutElement* element, float width) const override;
    void Layout(LayoutElement* element) override;
};

}
