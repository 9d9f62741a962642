#pragma once

#include "QuillonLib/Views/Common/EditorPanelBase.h"
#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"

namespace Quillon {

/// An editor panel that is a form with the framework's margins, and scrolls when the form does not fit.
class LabelItemListLayoutEditorPanel : public EditorPanelBase, public Zorlin::GUI::LabelItemListLayoutSupport {
public:
    float GetContentWidth() const override { return GetPreferredWidth(); }
    float GetContentHeight(float width) const override { return GetPreferredHeight(width); }

protected:
    explicit LabelItemListLayoutEditorPanel(std::shared_ptr<ProjectEditor> editor)
        : EditorPanelBase(std::move(editor))
        , LabelItemListLayoutSupport(this)
    {
    }
};

}
