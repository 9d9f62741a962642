/*
 * Ties a token edit of one block to the lifetime of an object.
 */
#include "QuillonLib/Views/Panels/TokenEditBracket.h"

#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

TokenEditBracket::TokenEditBracket(const std::shared_ptr<ProjectEditor>& editor, ScriptPtr script)
    : m_editor(*editor)
    , m_script(std::move(script))
{
    m_editor.BeginEditGroup();
    m_scope.emplace(editor);
    m_editor.BeginTokenEdit(m_script);
}

TokenEditBracket::~TokenEditBracket()
{
    // An exception that left a destructor would end the program, so it is logged instead.
    try {
        m_editor.EndTokenEdit(m_script);
    } catch (const std::exception& error) {
        ZORLIN_LOG_EXCEPTION(error);
    }
}

}
