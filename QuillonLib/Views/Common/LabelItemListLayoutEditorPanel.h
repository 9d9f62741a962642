#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"

namespace Quillon {

/// An editor panel that is a form with the framework's margins, and scrolls when the form does not fit.
class LabelItemListLayoutEditorPanel : public EditorPanelBase, public Zorlin::GUI::LabelItemListLayoutSupport {
public:
    float GetContentWidth() const override { return GetPreferredWidth(); }
    float GetContentHeight(float width) const override { return GetPreferredHeight(width); }
    /// Two of these forms share a column of the right-hand side, which a screen 768 pixels high leaves only just tall
    /// enough for both. The bar or the edge below sets a form off, so its last row's own margin is all the space that
    /// it leaves below.
    Zorlin::Margin GetOuterMargin() const override
    {
        Zorlin::Margin margin = LabelItemListLayoutSupport::GetOuterMargin();
        margin.bottom = 0;
        return margin;
    }

protected:
    explicit LabelItemListLayoutEditorPanel(std::shared_ptr<ProjectEditor> editor)
        : EditorPanelBase(std::move(editor))
        , LabelItemListLayoutSupport(this)
    {
    }
};

}
