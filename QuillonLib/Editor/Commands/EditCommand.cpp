/*
 * Runs a derived command's own steps behind the final Do, Undo and Redo, which return true unless
 * the step throws.
 */
#include "QuillonLib/Editor/Commands/EditCommand.h"

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

EditCommand::EditCommand(WeakEditor editor)
    : m_editor(std::move(editor))
{
}

bool EditCommand::Do()
{
    perform();
    return true;
}

bool EditCommand::Undo()
{
    undo();
    return true;
}

bool EditCommand::Redo()
{
    redo();
    return true;
}

void EditCommand::showSlide(const SlidePtr& slide) const
{
    if (const auto editor = lockEditor())
        editor->SetCurrentSlide(slide);
}

}
