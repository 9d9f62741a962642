/*
 * Declares a fixed-height panel that draws its content as figure elements instead of child
 * controls, and so only has to reposition them.
 */
#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"

namespace Quillon {

/// A header strip with an icon, which may be null, and a title.
class LabelPanel final : public EditorPanelBase {
public:
    static constexpr Zorlin::StringRef PanelId = "LabelPanel";

    LabelPanel(
        std::shared_ptr<ProjectEditor> editor, Zorlin::StringRef title, Zorlin::Ptr<Zorlin::DrawableBitmap> icon);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    float GetContentHeight(float width) const override;
    bool IsFixedHeight() const override { return true; }
    void UpdateSkinElements() override;

private:
    Zorlin::Ptr<Zorlin::DrawableBitmap> m_icon;
    // Both elements are created with the members, so the constructor can set up the title at once.
    // The picture element exists even when m_icon is null.
    Zorlin::Ptr<Zorlin::BitmapElement> m_iconElement = GetFigure().AddNew<Zorlin::BitmapElement>("Icon");
    Zorlin::Ptr<Zorlin::MutableTextElement> m_title = GetFigure().AddNew<Zorlin::MutableTextElement>("Title");
};

}
