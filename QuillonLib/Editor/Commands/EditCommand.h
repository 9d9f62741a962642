#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "ZorlinCore/Commands/ActionCommand.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Quillon {

class ProjectEditor;

using WeakEditor = std::weak_ptr<ProjectEditor>;

/// Base of the undoable edits of a project. A command owns its target and takes the old state when it is made.
/// It does not own the editor, and leaves out the editor's part of its work when that has gone.
class EditCommand : public Zorlin::ActionCommand {
public:
    bool Do() final;
    bool Undo() final;
    bool Redo() final;

protected:
    explicit EditCommand(WeakEditor editor);

    virtual void perform() = 0;
    virtual void undo() = 0;
    virtual void redo() { perform(); }

    std::shared_ptr<ProjectEditor> lockEditor() const { return m_editor.lock(); }
    /// Makes it the current slide.
    void showSlide(const SlidePtr& slide) const;

private:
    const WeakEditor m_editor;
};

/// The target itself. Throws Zorlin::InvalidArgumentException "{name} is null" for an empty one.
template <typename Target>
const std::shared_ptr<Target>& RequireTarget(const std::shared_ptr<Target>& target, Zorlin::StringRef name)
{
    if (!target)
        ZORLIN_THROW(Zorlin::InvalidArgumentException(name + " is null"));
    return target;
}

}
