/*
 * Brackets the token edits of one block between a constructor and a destructor.
 */
#include "QuillonLib/Views/Panels/TokenEditScope.h"

#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

TokenEditScope::TokenEditScope(const std::shared_ptr<ProjectEditor>& editor, ScriptPtr script)
    : m_editor(*editor)
    , m_script(std::move(script))
{
    m_editor.BeginEditGroup();
    m_scope.emplace(editor);
    m_editor.BeginTokenEdit(m_script);
}

TokenEditScope::~TokenEditScope()
{
    try {
        // Runs while m_scope is still open, because members are destroyed only after this body.
        m_editor.EndTokenEdit(m_script);
    } catch (const std::exception& error) {
        ZORLIN_LOG_EXCEPTION(error);
    }
}

}
