#include "ZorlinGUI/Controls/TextBoxCommands.h"

namespace Zorlin::GUI {

TextBox::ReplaceCommand::ReplaceCommand(TextBox& box, Replacement replacement)
    : m_box(box)
    , m_replacement(std::move(replacement))
    , m_caretBefore(box.m_caret)
{
}

TextRange TextBox::ReplaceCommand::nextToCaret(const TextBox& box, Direction direction)
{
    const TextPosition caret = box.m_caret;
    return TextRange::Between(
        caret, direction == Direction::Backward ? box.m_lines.GetPrevious(caret) : box.m_lines.GetNext(caret));
}

bool TextBox::ReplaceCommand::IsValid() const
{
    const TextFragment& fragment = m_replacement.fragment;
    return !m_replacement.range.IsEmpty() || fragment.Count() > 1 || !fragment.front().IsEmpty();
}

bool TextBox::ReplaceCommand::Redo()
{
    m_removed = m_box.m_lines.Extract(m_replacement.range);
    m_caretAfter = m_box.m_lines.Insert(m_replacement.range.start, m_replacement.fragment);
    m_box.refresh(m_caretAfter);
    return true;
}

bool TextBox::ReplaceCommand::Undo()
{
    const TextRange& range = m_replacement.range;
    m_box.m_lines.Extract({range.start, m_caretAfter});
    m_box.m_lines.Insert(range.start, m_removed);
    m_box.refresh(m_caretBefore, m_replacement.selectedBefore ? range : TextRange{});
    return true;
}

TextBox::ReplaceCommand::Replacement TextBox::InsertStringCommand::makeInsertion(TextBox& box, StringRef text)
{
    const TextPosition caret = box.m_caret;
    if (caret.column > 0) {
        // A combining mark joins the character before it, which is therefore replaced too.
        const String& previous = box.m_lines.GetLine(caret.line).GetChars()[caret.column - 1].text;
        const String combined = previous + text;
        if (combined.SplitGraphemes().front().size() > previous.size())
            return {nextToCaret(box, Direction::Backward), box.shapeLines(combined)};
    }
    return {{caret, caret}, box.shapeLines(text)};
}

}
