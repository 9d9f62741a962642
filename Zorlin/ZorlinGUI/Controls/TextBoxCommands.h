#pragma once

// The undoable edits of a text box. Each is made for the caret and the selection as they are at that moment.

#include "ZorlinGUI/Controls/TextBox.h"

namespace Zorlin::GUI {

/// Every edit replaces a range with a fragment. It remembers positions, not the caret's later whereabouts, and so
/// undoes and redoes the same wherever the caret has gone since.
class TextBox::ReplaceCommand : public ActionCommand {
public:
    bool Do() override { return Redo(); }
    bool Undo() override;
    bool Redo() override;
    bool IsValid() const override;

protected:
    struct Replacement {
        TextRange range;
        TextFragment fragment = TextFragment(1);
        bool selectedBefore = false; ///< An undo selects the range again.
    };

    ReplaceCommand(TextBox& box, Replacement replacement);

    /// The range between the caret and its neighbour.
    static TextRange nextToCaret(const TextBox& box, Direction direction);

private:
    TextBox& m_box;
    Replacement m_replacement;
    TextFragment m_removed;
    TextPosition m_caretBefore;
    TextPosition m_caretAfter;
};

class TextBox::InsertStringCommand : public ReplaceCommand {
public:
    InsertStringCommand(TextBox& box, StringRef text)
        : ReplaceCommand(box, makeInsertion(box, text))
    {
    }

private:
    static Replacement makeInsertion(TextBox& box, StringRef text);
};

class TextBox::NewLineCommand : public ReplaceCommand {
public:
    explicit NewLineCommand(TextBox& box)
        : ReplaceCommand(box, {.range = {box.m_caret, box.m_caret}, .fragment = TextFragment(2)})
    {
    }
};

/// Removes the character next to the caret.
class TextBox::RemoveInLineCommand : public ReplaceCommand {
public:
    RemoveInLineCommand(TextBox& box, Direction direction)
        : ReplaceCommand(box, {.range = nextToCaret(box, direction)})
    {
    }
};

/// Removes the line break next to the caret.
class TextBox::ConcatLineCommand : public RemoveInLineCommand {
public:
    using RemoveInLineCommand::RemoveInLineCommand;
};

class TextBox::RemoveSelectRangeCommand : public ReplaceCommand {
public:
    explicit RemoveSelectRangeCommand(TextBox& box)
        : ReplaceCommand(box, {.range = box.m_selection, .selectedBefore = true})
    {
    }
};

}
