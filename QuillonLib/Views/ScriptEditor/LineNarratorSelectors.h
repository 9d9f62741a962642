#pragma once

#include "QuillonLib/Views/Common/NarratorSelector.h"
#include "QuillonLib/Views/ScriptEditor/ScriptLineList.h"

#include <map>

namespace Quillon {

class ProjectEditor;

/// The narrator selectors beside the spoken lines of a script editor. Only the lines in view have one.
class LineNarratorSelectors {
public:
    /// The selectors become children of `parent`.
    LineNarratorSelectors(Zorlin::GUI::Widget& parent, std::weak_ptr<ProjectEditor> editor);

    void Update(const ScriptLineList& lines, ScriptLineList::Span inView, float scrollOffset);

private:
    Zorlin::Ptr<NarratorSelector> createSelector(const std::shared_ptr<QlnScript>& script);

    Zorlin::GUI::Widget& m_parent;
    std::weak_ptr<ProjectEditor> m_editor;
    std::map<std::shared_ptr<QlnScript>, Zorlin::Ptr<NarratorSelector>> m_selectors;
};

}
