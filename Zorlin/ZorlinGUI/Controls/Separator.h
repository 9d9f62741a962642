#pragma once

#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Zorlin::GUI {

/// A section heading: an optional icon and the widget's text, set into a horizontal rule.
class Separator : public Widget, public WidthScalableLayoutSupport {
public:
    explicit Separator(StringRef text = {}, Ptr<DrawableBitmap> icon = {});

    const Ptr<DrawableBitmap>& GetIcon() const { return m_icon; }
    const Color& GetIconColor() const { return m_iconColor; }

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    Ptr<DrawableBitmap> m_icon;
    Color m_iconColor;
};

}
