#pragma once

#include "QuillonLib/Views/Common/LabelItemListLayoutSupportBoldFrame.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Quillon {

/// The form of a dialog or a popup.
class QlnLabelItemListLayoutPanel : public Zorlin::GUI::Widget, public LabelItemListLayoutSupportBoldFrame {
public:
    QlnLabelItemListLayoutPanel(float labelItemGap, float rowIndent);

    /// It has the style's back colour and no outline, until the owner changes them.
    Zorlin::RectElement& GetBackground() const { return *m_background; }

    void UpdateSkinElements() override { m_background->SetRect(GetClientRect()); }

private:
    Zorlin::Ptr<Zorlin::RectElement> m_background = GetFigure().AddNew<Zorlin::RectElement>("Background");
};

}
