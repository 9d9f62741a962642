/*
 * Breaks typing, deleting, moving and pasting down into the small edits that ProjectEditor offers.
 * Carets count columns in graphemes, whereas the text edits take byte offsets, so toBytes stands
 * between the two. An edit is also handed the caret that should follow it, and the next step reads
 * its place from the slide again; that is how steps such as RemoveSelection and InsertText can be
 * chained.
 */
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// In characters of a marker such as "[1.5秒]".
constexpr int WaitSuffixLength = 2;
constexpr int WaitNumberLength = 3;

}

bool IsMuted(const QlnScript& script)
{
    // Lets the block type overrule the flag.
    return script.Mute && script.BlockType != QlnScriptBlockType::Click;
}

ScriptEdits::ScriptEdits(ProjectEditor& editor, SlidePtr slide)
    : m_editor(editor)
    , m_slide(std::move(slide))
{
    clampCaretAndSelection();
}

void ScriptEdits::clampCaretAndSelection()
{
    const int lastLine = m_slide->Scripts.Count() - 1;
    const auto clampColumn = [this](Caret at) { return Caret{std::clamp(at.x, 0, getLineEnd(at.y).x), at.y}; };
    const auto clampEdge = [&](Caret edge) {
        return edge.y < 0 ? Caret{} : edge.y > lastLine ? getLineEnd(lastLine) : clampColumn(edge);
    };

    const Caret caret = m_slide->GetCaret();
    m_slide->SetCaret(clampColumn({caret.x, m_slide->Scripts.IsValidIndex(caret.y) ? caret.y : lastLine}));
    if (m_slide->HasSelection())
        m_slide->SetSelectRange(clampEdge(m_slide->SelectStart), clampEdge(m_slide->SelectEnd));
}

ScriptEdits::Caret ScriptEdits::getLineEnd(int line) const
{
    return {getScript(line).Text.SplitGraphemes().Count(), line};
}

ProjectEditor::Position ScriptEdits::toBytes(Caret caret) const
{
    // Column and byte offset part as soon as a character takes more than one byte.
    return {static_cast<int>(getScript(caret.y).GetSegmentStartOffset(caret.x)), caret.y};
}

ScriptEdits::Caret ScriptEdits::getCaretAfterInserting(StringRef text) const
{
    // Counted together with what precedes it, because a combining mark adds no column.
    const auto [offset, line] = toBytes(m_slide->GetCaret());
    // With the caret behind "e", an inserted combining accent leaves one grapheme and the caret at
    // column 1. Counted alone, the accent would have moved it to 2.
    const String before = getScript(line).Text.substr(0, offset) + text;
    return {before.SplitGraphemes().Count(), line};
}

ScriptPtr ScriptEdits::copyFrom(Caret start) const
{
    const QlnScript& script = getScript(start.y);
    const int offset = toBytes(start).x;
    return script.CreateSubScript(offset, script.Text.size() - offset);
}

std::int64_t ScriptEdits::getSelectedBytes() const
{
    std::int64_t bytes = 0;
    const Caret start = m_slide->SelectStart;
    const Caret end = m_slide->SelectEnd;
    // Without a selection the loop does not run and the sum is 0. From byte 3 of a line of 10
    // bytes, over a line of 5, to byte 2 of a third, it gives 7 + 5 + 2 = 14. Line breaks are not
    // counted.
    for (int line = start.y; m_slide->HasSelection() && line <= end.y; ++line)
        bytes += toBytes(line == end.y ? end : getLineEnd(line)).x - (line == start.y ? toBytes(start).x : 0);
    return bytes;
}

void ScriptEdits::RequireRoomInPlaceOfSelection(std::int64_t bytes) const
{
    // What is asked for is the net growth, which is negative when the selection is longer than its
    // replacement.
    ProjectEditor::RequireScriptRoom(*m_slide, bytes - getSelectedBytes());
}

void ScriptEdits::InsertCharacter(StringRef cluster)
{
    // Must come before the removal, or a refused character would still cost the user the
    // selection.
    RequireRoomInPlaceOfSelection(std::ssize(cluster));
    RemoveSelection();
    InsertText(cluster);
}

void ScriptEdits::InsertText(StringRef text)
{
    m_editor.InsertScriptText(m_slide, toBytes(m_slide->GetCaret()), text, getCaretAfterInserting(text));
}

void ScriptEdits::InsertScript(const ScriptPtr& script)
{
    if (script)
        m_editor.InsertScripts(m_slide, toBytes(m_slide->GetCaret()), script, getCaretAfterInserting(script->Text));
}

void ScriptEdits::InsertNewLine(bool moveCaret)
{
    const Caret caret = m_slide->GetCaret();
    const Caret nextLine{0, caret.y + 1};
    // Copied before the columns are removed, since afterwards the text is gone from the line. It
    // travels as a block and not as bare text.
    const ScriptPtr tail = copyFrom(caret);

    removeColumns(caret, getLineEnd(caret.y).x);
    m_editor.InsertScriptNewLine(m_slide, nextLine.y, nextLine);
    m_editor.InsertScripts(m_slide, nextLine, tail, nextLine);
    // Puts the caret back at the end of the upper line.
    if (!moveCaret)
        m_slide->SetCaret(caret);
}

void ScriptEdits::InsertWaitText(double seconds)
{
    const Caret caret = m_slide->GetCaret();
    // Has to be found out before the first break moves the caret.
    const bool hasTextAfter = caret != getLineEnd(caret.y);
    const String marker = String::Format("[{:.1f}秒]", seconds);
    ProjectEditor::RequireScriptRoom(*m_slide, std::ssize(marker));

    m_editor.BeginEditGroup();
    // At column 0 the marker can take the start of the line, and no break is needed. Between "ab"
    // and "cd" the result is three lines: "ab", the marker and "cd".
    if (caret.x > 0)
        InsertNewLine(true);
    InsertText(marker);
    if (hasTextAfter)
        InsertNewLine(false);

    // The caret is still behind the marker, as the second break did not move it. For "[1.5秒]" that
    // is column 6, so the number ends at 4 and begins at 1.
    const Caret numberEnd = m_slide->GetCaret() - Caret{WaitSuffixLength, 0};
    m_slide->SetCaret(numberEnd);
    m_slide->SetSelectRange(numberEnd - Caret{WaitNumberLength, 0}, numberEnd);
}

void ScriptEdits::removeColumns(Caret start, int endColumn)
{
    const auto position = toBytes(start);
    m_editor.RemoveScriptText(m_slide, position, toBytes({endColumn, start.y}).x - position.x, start);
}

void ScriptEdits::joinWithNextLine(int line)
{
    const Caret seam = getLineEnd(line);
    m_editor.BeginEditGroup();
    // The lower line is copied to the seam before it is removed. "ab" and "cd" become "abcd" with
    // the caret at column 2.
    m_editor.InsertScripts(m_slide, toBytes(seam), copyFrom({0, line + 1}), seam);
    m_editor.RemoveScriptLine(m_slide, line + 1, seam);
}

void ScriptEdits::BackSpace()
{
    // At the very start of the text none of the cases applies, and nothing happens.
    const Caret caret = m_slide->GetCaret();
    if (m_slide->HasSelection())
        RemoveSelection();
    else if (caret.x > 0)
        removeColumns({caret.x - 1, caret.y}, caret.x);
    else if (caret.y > 0)
        joinWithNextLine(caret.y - 1);
}

void ScriptEdits::RemoveForward()
{
    const Caret caret = m_slide->GetCaret();
    if (m_slide->HasSelection())
        RemoveSelection();
    else if (caret != getLineEnd(caret.y))
        removeColumns(caret, caret.x + 1);
    else if (m_slide->Scripts.IsValidIndex(caret.y + 1))
        joinWithNextLine(caret.y);
}

void ScriptEdits::RemoveSelection()
{
    if (!m_slide->HasSelection())
        return;
    // Kept as copies, because the edges are still needed after the selection is cleared.
    const Caret start = m_slide->SelectStart;
    const Caret end = m_slide->SelectEnd;
    m_editor.ClearEditRangeSelection(m_slide);
    if (start.y == end.y)
        return removeColumns(start, end.x);

    removeColumns(start, getLineEnd(start.y).x);
    // Appends what follows the selection in its last line. This must precede the loop, which
    // removes that line.
    m_editor.InsertScripts(m_slide, toBytes(start), copyFrom(end), start);
    for (int line = start.y; line < end.y; ++line)
        m_editor.RemoveScriptLine(m_slide, start.y + 1, start);
}

QlnScriptList ScriptEdits::GetSelectedScripts() const
{
    QlnScriptList copies;
    const Caret start = m_slide->SelectStart;
    const Caret end = m_slide->SelectEnd;
    // A selection that ends at column 0 still yields an empty last piece, which preserves the line
    // break when the pieces are pasted.
    for (int line = start.y; m_slide->HasSelection() && line <= end.y; ++line) {
        const int from = line == start.y ? toBytes(start).x : 0;
        const int to = toBytes(line == end.y ? end : getLineEnd(line)).x;
        copies.Add(getScript(line).CreateSubScript(from, to - from));
    }
    return copies;
}

void ScriptEdits::RemoveActiveLines()
{
    const QlnScriptList active = m_slide->GetActiveScripts();
    const Caret caretAfter{0, std::max(m_slide->Scripts.IndexOf(active.front()) - 1, 0)};

    m_editor.BeginEditGroup();
    // The index is looked up anew in each pass, because every removal shifts the lines below.
    for (const ScriptPtr& script : active)
        m_editor.RemoveScriptLine(m_slide, m_slide->Scripts.IndexOf(script), caretAfter);
    if (m_slide->Scripts.IsEmpty())
        m_editor.InsertScriptNewLine(m_slide, 0, {});
    m_slide->SetSelectRange({}, {});
}

void ScriptEdits::MoveLines(int first, int last, int boundary)
{
    const QlnScriptList& scripts = m_slide->Scripts;
    const bool isInRange = first >= 0 && last < scripts.Count() && boundary >= 0 && boundary <= scripts.Count();
    if (!isInRange || (boundary >= first && boundary <= last))
        return;
    // Holds on to the blocks while they are out of the slide.
    const QlnScriptList moved(scripts.begin() + first, scripts.begin() + last + 1);
    const Caret caretBefore = m_slide->GetCaret();
    const Caret target{0, boundary < first ? boundary : boundary - moved.Count()};

    m_editor.BeginEditGroup();
    for (int count = 0; count < moved.Count(); ++count)
        m_editor.RemoveScriptLine(m_slide, first, caretBefore);
    for (int index = 0; index < moved.Count(); ++index)
        m_editor.InsertScriptLine(m_slide, target.y + index, moved[index], target);
    m_editor.SetEditRangeSelection(m_slide, target, getLineEnd(target.y + moved.Count() - 1));
}

void ScriptEdits::ToggleMute(const ScriptPtr& script)
{
    // Read once before any change, so all active blocks get the same state, the opposite of this
    // block's, even if they differed before.
    const bool wasMuted = IsMuted(*script);
    const QlnScriptList active = m_slide->GetActiveScripts();
    m_editor.BeginEditGroup();
    if (active.Contains(script)) {
        for (const ScriptPtr& target : active)
            m_editor.SetScriptMute(target, !wasMuted);
    } else if (wasMuted) {
        m_editor.SetScriptMute(script, false);
    }
}

void ScriptEdits::ChangeNarrator(const ScriptPtr& script, StringRef narrator)
{
    const QlnScriptList active = m_slide->GetActiveScripts();
    m_editor.BeginEditGroup();
    // The editor takes a line index here, so each block is looked up in the slide.
    for (const ScriptPtr& target : active.Contains(script) ? active : QlnScriptList{script})
        m_editor.ChangeScriptNarrator(m_slide, m_slide->Scripts.IndexOf(target), narrator);
}

}
