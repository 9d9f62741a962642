#pragma once

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

/// Turns what the user does at a slide's caret into edits of the project editor. It is made for one action, and begins
/// by bringing the caret and the selection back into the text, which an undo may have shortened.
///
/// Unless it says otherwise, an operation joins the open undo step.
class ScriptEdits {
public:
    /// The slide must have at least one block.
    ScriptEdits(ProjectEditor& editor, SlidePtr slide);

    /// For an action that replaces the selection: throws ScriptTooLongException, before any edit, when so many bytes in
    /// its place would give the slide more script than a project file may hold.
    void RequireRoomInPlaceOfSelection(std::int64_t bytes) const;

    /// Replaces the selection.
    void InsertCharacter(Zorlin::StringRef cluster);
    /// These three leave the selection alone. The text has no line breaks, and the block belongs to no slide.
    void InsertText(Zorlin::StringRef text);
    void InsertScript(const ScriptPtr& script);
    void InsertNewLine(bool moveCaret);
    /// Puts a wait marker on a line of its own, with its number selected. One undo step.
    void InsertWaitText(double seconds);

    /// Joining two lines begins a new undo step.
    void BackSpace();
    void RemoveForward();
    /// Does nothing without one.
    void RemoveSelection();

    /// Copies of the selected parts of the blocks, which belong to no slide.
    QlnScriptList GetSelectedScripts() const;

    // Each of these is one undo step. The active lines are those that the caret or the selection touches.
    /// One empty line remains of a slide that loses all.
    void RemoveActiveLines();
    /// Moves the lines from `first` to `last` to a boundary between lines, and selects them. 0 is above the first line.
    void MoveLines(int first, int last, int boundary);
    /// On an active line these two act on all active lines. Another line can be unmuted, but not muted.
    void ToggleMute(const ScriptPtr& script);
    void ChangeNarrator(const ScriptPtr& script, Zorlin::StringRef narrator);

private:
    using Caret = ProjectEditor::Caret;

    const QlnScript& getScript(int line) const { return *m_slide->Scripts.at(line); }
    Caret getLineEnd(int line) const;
    std::int64_t getSelectedBytes() const;
    ProjectEditor::Position toBytes(Caret caret) const;
    Caret getCaretAfterInserting(Zorlin::StringRef text) const;
    ScriptPtr copyFrom(Caret start) const;
    void clampCaretAndSelection();
    void removeColumns(Caret start, int endColumn);
    void joinWithNextLine(int line);

    ProjectEditor& m_editor;
    const SlidePtr m_slide;
};

/// A click marker never is, whatever its flag says.
bool IsMuted(const QlnScript& script);

}
