#pragma once

#include "ZorlinCore/Layout/FreeLayout.h"

namespace Zorlin::LayoutAlgorithms {

/// A free layout whose element can be made to fill: it then takes all the width on offer and needs only its minimum.
class WidthScalableLayout : public FreeLayout {
public:
    bool IsFill() const { return m_fill; }
    void SetFill(bool fill) { m_fill = fill; }

    float GetRequestedWidth(const LayoutElement* element) const override;
    float GetPreferredWidth(const LayoutElement* element) const override;

private:
    bool m_fill = false;
};

}
