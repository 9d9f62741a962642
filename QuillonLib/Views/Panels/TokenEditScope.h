#pragma once

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

/// While it lives, the edits of a block's tokens form one undo step. The block is predicted once, at its end.
class TokenEditScope {
public:
    TokenEditScope(const std::shared_ptr<ProjectEditor>& editor, ScriptPtr script);
    TokenEditScope(const TokenEditScope&) = delete;
    TokenEditScope& operator=(const TokenEditScope&) = delete;
    ~TokenEditScope();

private:
    ProjectEditor& m_editor;
    const ScriptPtr m_script;
    std::optional<ProjectEditor::EditScope> m_scope;
};

}
