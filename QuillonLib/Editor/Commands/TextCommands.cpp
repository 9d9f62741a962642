/*
 * Carries out the edits of a slide's script text and selection so that they can be undone and
 * redone. ScriptTextCommand fixes the order of the steps around a text edit, and its derived
 * commands supply apply and revert as a matching pair, keeping whatever text or block the reverse
 * needs. They store positions and line numbers, which fit only the state that the edit left
 * behind, so commands have to be undone in the reverse order. The selection commands need no such
 * pair and only switch between two ranges.
 */
#include "QuillonLib/Editor/Commands/TextCommands.h"

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Gives an empty pointer for a line outside the slide, so callers may pass any number.
ScriptPtr FindLine(const QlnSlide& slide, std::int64_t line)
{
    return line >= 0 && line < std::ssize(slide.Scripts) ? slide.Scripts[line] : nullptr;
}

// The model inserts at the line's end for an offset outside the line, so that is where undo has to remove.
Vector2I LimitToLine(const QlnSlide& slide, Vector2I position)
{
    // In a line of size 5 an offset of 9 becomes 5. So does -1, which turns into a huge number
    // when it is converted to the unsigned type.
    if (const ScriptPtr script = FindLine(slide, position.y))
        position.x = static_cast<int>(std::min<std::size_t>(position.x, script->Text.size()));
    return position;
}

}

// The caret is read when the command is made, not when it is performed. If it moved in between,
// undo would put it back in the older place.
ScriptTextCommand::ScriptTextCommand(
    WeakEditor editor, const SlidePtr& slide, Vector2I caretAfter, ShownSlide shownSlide)
    : EditCommand(std::move(editor))
    , m_slide(RequireTarget(slide, "slide"))
    , m_caretBefore(slide->GetCaret())
    , m_caretAfter(caretAfter)
    , m_shownSlide(shownSlide)
    , m_slideToShow(slide)
{
}

void ScriptTextCommand::perform()
{
    apply();
    // The caret follows the edit, since it may belong on text or a line that exists only now.
    m_slide->SetCaret(m_caretAfter);
    // A redo has made the slide to show current just before, so this does not pick up the one that
    // the user had moved to. For ShownSlide::Own it remains the edited slide.
    if (const auto editor = lockEditor(); editor && m_shownSlide == ShownSlide::CurrentAtPerform)
        m_slideToShow = editor->CurrentSlide();
}

void ScriptTextCommand::undo()
{
    showSlide(m_slideToShow);
    revert();
    m_slide->SetCaret(m_caretBefore);
}

void ScriptTextCommand::redo()
{
    showSlide(m_slideToShow);
    perform();
}

// The base class is constructed first and throws for an empty slide, so the slide can be
// dereferenced for the position.
ScriptInsertStringCommand::ScriptInsertStringCommand(
    WeakEditor editor, const SlidePtr& slide, Vector2I position, StringRef text, Vector2I caretAfter)
    : ScriptTextCommand(std::move(editor), slide, caretAfter, ShownSlide::CurrentAtPerform)
    , m_position(LimitToLine(*slide, position))
    , m_text(text)
{
}

void ScriptInsertStringCommand::apply()
{
    m_slide->InsertText(m_position, m_text);
}

void ScriptInsertStringCommand::revert()
{
    // Text of size 3 meant for offset 9 of a line of size 5 is removed from offset 5, where it
    // went in.
    m_slide->RemoveText(m_position, m_text.size());
}

// Takes out a copy of the part while the text is still there, as a block and not as a plain
// string, because revert inserts a block.
ScriptRemoveStringCommand::ScriptRemoveStringCommand(
    WeakEditor editor, const SlidePtr& slide, Vector2I position, std::int64_t byteLength, Vector2I caretAfter)
    : ScriptTextCommand(std::move(editor), slide, caretAfter, ShownSlide::CurrentAtPerform)
    , m_position(position)
    , m_removedPart(slide->Scripts.at(position.y)->CreateSubScript(position.x, byteLength))
{
}

bool ScriptRemoveStringCommand::IsValid() const
{
    return !m_removedPart->Text.IsEmpty();
}

void ScriptRemoveStringCommand::apply()
{
    // Uses the size of the part that was found and not the length asked for, so that apply removes
    // exactly what revert puts back.
    m_slide->RemoveText(m_position, m_removedPart->Text.size());
}

void ScriptRemoveStringCommand::revert()
{
    m_slide->InsertScript(m_position, m_removedPart);
}

ScriptInsertScriptCommand::ScriptInsertScriptCommand(
    WeakEditor editor, const SlidePtr& slide, Vector2I position, const ScriptPtr& script, Vector2I caretAfter)
    : ScriptTextCommand(std::move(editor), slide, caretAfter, ShownSlide::Own)
    , m_position(position)
    , m_script(RequireTarget(script, "script"))
{
}

bool ScriptInsertScriptCommand::IsValid() const
{
    return !m_script->Text.IsEmpty();
}

void ScriptInsertScriptCommand::apply()
{
    m_slide->InsertScript(m_position, m_script);
}

void ScriptInsertScriptCommand::revert()
{
    m_slide->RemoveText(m_position, m_script->Text.size());
}

ScriptInsertNewLineCommand::ScriptInsertNewLineCommand(
    WeakEditor editor, const SlidePtr& slide, std::int64_t line, Vector2I caretAfter, ScriptPtr script)
    : ScriptTextCommand(std::move(editor), slide, caretAfter, ShownSlide::Own)
    , m_line(line)
    , m_script(std::move(script))
{
}

bool ScriptInsertNewLineCommand::IsValid() const
{
    // The line may equal the count, which appends: with 3 lines, 0 to 3 are valid and 4 is not.
    return m_line >= 0 && m_line <= std::ssize(m_slide->Scripts);
}

void ScriptInsertNewLineCommand::apply()
{
    // Without a given block the first run creates the line and keeps its block. A redo then
    // inserts that same block, so commands that hold a pointer to it still reach the one in the
    // slide.
    if (m_script)
        return m_slide->InsertLine(m_line, m_script);
    m_slide->InsertNewLine(m_line);
    m_script = FindLine(*m_slide, m_line);
}

void ScriptInsertNewLineCommand::revert()
{
    m_slide->RemoveLine(m_line);
}

// Keeps the block itself alive, so that revert returns the same object and not a copy.
ScriptRemoveLineCommand::ScriptRemoveLineCommand(
    WeakEditor editor, const SlidePtr& slide, std::int64_t line, Vector2I caretAfter)
    : ScriptTextCommand(std::move(editor), slide, caretAfter, ShownSlide::Own)
    , m_line(line)
    , m_script(FindLine(*slide, line))
{
}

void ScriptRemoveLineCommand::apply()
{
    m_slide->RemoveLine(m_line);
}

void ScriptRemoveLineCommand::revert()
{
    m_slide->InsertLine(m_line, m_script);
}

// The old range is the one at the time the command is made, so the selection must not change
// before it is performed.
SetEditRangeSelectionCommand::SetEditRangeSelectionCommand(
    WeakEditor editor, const SlidePtr& slide, Vector2I start, Vector2I end)
    : EditCommand(std::move(editor))
    , m_slide(RequireTarget(slide, "slide"))
    , m_old{slide->SelectStart, slide->SelectEnd}
    , m_new{start, end}
{
}

void SetEditRangeSelectionCommand::perform()
{
    m_slide->SetSelectRange(m_new.Start, m_new.End);
}

void SetEditRangeSelectionCommand::undo()
{
    m_slide->SetSelectRange(m_old.Start, m_old.End);
}

// Clearing is setting a range with two default ends, so the base class restores the former
// selection on undo.
ClearEditRangeSelectionCommand::ClearEditRangeSelectionCommand(WeakEditor editor, const SlidePtr& slide)
    : SetEditRangeSelectionCommand(std::move(editor), slide, {}, {})
{
}

}
