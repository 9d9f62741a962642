#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinGUI/Controls/SelectItemStatus.h"

namespace Zorlin::GUI {

/// A select-box item that shows a text and an optional icon. Redraw the box after changing either.
class TextItem : public ReferenceCountableObject {
public:
    explicit TextItem(StringRef text = {}, Ptr<DrawableBitmap> icon = {});

    const String& GetText() const { return m_text; }
    void SetText(StringRef text) { m_text = text; }
    const Ptr<DrawableBitmap>& GetIcon() const { return m_icon; }
    void SetIcon(Ptr<DrawableBitmap> icon) { m_icon = std::move(icon); }

    void CreateItemVisual(SelectItemLayoutStatus& row);
    void UpdateItemVisual(SelectBoxStyle style, const Ptr<const Font>& font, const SelectItemLayoutStatus& row,
        const SelectItemDrawStatus& box);

private:
    String m_text;
    Ptr<DrawableBitmap> m_icon;
};

}
