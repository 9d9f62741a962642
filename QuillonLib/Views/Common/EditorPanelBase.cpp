/*
 * Binds a dock panel to one editor, which must not be null, and recognises the panel by its id
 * together with that editor's instance number.
 */
#include "QuillonLib/Views/Common/EditorPanelBase.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

using namespace Zorlin;

EditorPanelBase::EditorPanelBase(std::shared_ptr<ProjectEditor> editor)
    : m_editor(std::move(editor))
{
    if (!m_editor)
        ZORLIN_THROW(InvalidOperationException("editor is null"));
}

bool EditorPanelBase::IsMatch(StringRef panelId, const Property::Value& data) const
{
    // Data of another kind is logged and counts as no match.
    if (!data.IsNumber()) {
        ZORLIN_WARNING("data is not number");
        return false;
    }
    return panelId == GetPanelId() && data.ToInt64() == m_editor->GetInstanceNumber();
}

}
