/*
 * Answers the form layout's questions about spacing: the label margin is a constant, the gap and
 * the indent stay as constructed, and the outer margin can be replaced later.
 */
#pragma once

#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"

namespace Quillon {

/// The form layout with the wide margins of the application's dialogs.
class LabelItemListLayoutSupportBoldFrame : public Zorlin::GUI::LabelItemListLayoutSupport {
public:
    // Public because QlnDockItemListPanel, which does not derive from this class, returns the same
    // value.
    static constexpr float LabelTopMargin = 7;

    LabelItemListLayoutSupportBoldFrame(Zorlin::GUI::Widget* panel, float labelItemGap, float rowIndent);

    /// The style's ItemListMargin at first.
    Zorlin::Margin GetOuterMargin() const override { return m_outerMargin; }
    void SetOuterMargin(const Zorlin::Margin& margin) { m_outerMargin = margin; }

    float GetLabelTopMargin() const override { return LabelTopMargin; }
    float GetItemMargin() const override { return m_labelItemGap; }
    float GetLeftMargin() const override { return m_rowIndent; }

private:
    float m_labelItemGap;
    float m_rowIndent;
    Zorlin::Margin m_outerMargin;
};

}
