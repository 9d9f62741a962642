/*
 * Keeps a shaped line for each block, places the lines below one another, and answers questions
 * about carets and points from that placing. Changes to the lines, the font or the composition
 * leave the old heights in place until Layout runs, and the searches by height rely on those.
 * SyncTo follows the slide's blocks while reusing lines whose text is unchanged.
 */
#include "QuillonLib/Views/ScriptEditor/ScriptLineList.h"

#include "QuillonLib/Views/ScriptEditor/LineAlignment.h"
#include "ZorlinGUI/Controls/TextEntry.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float FullRowHeight = 48;
constexpr float MinimumLineGap = 16;

}

void ScriptLineList::SetFont(const Ptr<const Font>& font)
{
    // The shapes take the font first, since the width of a line end is that of a space in the new
    // font. All lines are then shaped again.
    m_shapes.SetFont(font);
    m_metrics.fontHeight = GetEditLineHeight(font);
    m_metrics.lineEndWidth = m_shapes.Get(" ").advance;
    for (int index = 0; index < Count(); ++index)
        RefreshLine(index);
}

int ScriptLineList::FindLineIndex(const std::shared_ptr<QlnScript>& script) const
{
    // Compares the block itself and not its text, so two blocks with equal words stay distinct.
    const auto found = std::ranges::find(m_lines, script, &TextLine::GetScript);
    return found == m_lines.end() ? -1 : static_cast<int>(found - m_lines.begin());
}

void ScriptLineList::SyncTo(const QlnScriptList& scripts)
{
    const auto matches = [&](int line, int block) { return m_lines[line].GetText() == scripts[block]->Text; };
    int index = 0;
    // Everything before the index already agrees with the blocks, so it names both a line and a
    // block. A removal leaves it alone because the next line moves into the gap.
    for (const AlignmentStep step : AlignLines(Count(), scripts.Count(), matches)) {
        if (step == AlignmentStep::Remove) {
            RemoveLine(index);
            continue;
        }
        if (step == AlignmentStep::Insert)
            InsertLine(index, scripts[index]);
        else if (step == AlignmentStep::Replace)
            m_lines[index].SetScript(m_shapes, scripts[index]);
        else
            m_lines[index].ReplaceScript(scripts[index]);
        ++index;
    }
}

void ScriptLineList::InsertLine(int index, const std::shared_ptr<QlnScript>& script)
{
    TextLine line;
    line.SetScript(m_shapes, script);
    m_lines.Insert(index, std::move(line));
}

void ScriptLineList::RefreshLine(int index)
{
    m_lines.at(index).SetScript(m_shapes, m_lines.at(index).GetScript());
}

void ScriptLineList::SetComposition(const List<CompositionSegment>& segments)
{
    m_composition = ShapeComposition(m_shapes.GetShaper(), segments);
}

float ScriptLineList::Layout(float wrapWidth, float fontScale, Position caret)
{
    m_metrics.wrapWidth = wrapWidth;
    // At scale 1 a font height of 20 gives max(48, 36) = 48, and one of 40 gives 56, so large type
    // still keeps its gap.
    m_metrics.rowHeight = std::max(FullRowHeight * fontScale, m_metrics.fontHeight + MinimumLineGap);

    caret = Clamp(caret);
    // Leaves one row free for the header. Without any lines this is also the result.
    float top = m_metrics.rowHeight;
    for (int index = 0; index < Count(); ++index)
        top = m_lines[index].Layout(
            m_metrics, top, index == caret.y ? m_composition : TextLine::Composition(), caret.x);
    return top;
}

int ScriptLineList::findLineBelow(float y) const
{
    // The search needs lines sorted by height, as Layout places them. A point exactly on a bottom
    // edge belongs to the next line, and one below all lines gives Count().
    const auto endsAbove = [y](const TextLine& line) { return line.GetBounds().Bottom() <= y; };
    return static_cast<int>(std::ranges::partition_point(m_lines, endsAbove) - m_lines.begin());
}

ScriptLineList::Span ScriptLineList::GetLinesBetween(float top, float bottom) const
{
    return {findLineBelow(top), std::min(findLineBelow(bottom) + 1, Count())};
}

ScriptLineList::Position ScriptLineList::Clamp(Position caret) const
{
    if (m_lines.IsEmpty())
        return {};
    const int line = HasLine(caret.y) ? caret.y : Count() - 1;
    return {std::clamp(caret.x, 0, m_lines[line].GetLength()), line};
}

Vector2 ScriptLineList::GetCaretPoint(Position caret) const
{
    if (m_lines.IsEmpty())
        return {};
    caret = Clamp(caret);
    const TextLine& line = m_lines[caret.y];
    if (m_composition.IsEmpty())
        return line.GetCaretPoint(caret.x);
    // The composition's y counts from the top of the line, so that top is added.
    return {m_composition.back().Right(), line.GetBounds().y + m_composition.back().y};
}

ScriptLineList::Position ScriptLineList::HitTest(Vector2 point) const
{
    if (m_lines.IsEmpty())
        return {};
    const int line = std::min(findLineBelow(point.y), Count() - 1);
    return {m_lines[line].GetColumnAt(point), line};
}

ScriptLineList::Position ScriptLineList::GetLeftOf(Position caret) const
{
    if (caret.x > 0)
        return {caret.x - 1, caret.y};
    // The end of one line and the start of the next are two positions, so crossing a break takes a
    // step of its own.
    return caret.y > 0 ? Position{GetLine(caret.y - 1).GetLength(), caret.y - 1} : caret;
}

ScriptLineList::Position ScriptLineList::GetRightOf(Position caret) const
{
    if (caret.x < GetLine(caret.y).GetLength())
        return {caret.x + 1, caret.y};
    return HasLine(caret.y + 1) ? Position{0, caret.y + 1} : caret;
}

// Both aim at the middle of the neighbouring row, so that the caret keeps its x.
ScriptLineList::Position ScriptLineList::GetAbove(Position caret) const
{
    const bool isFirstRow = GetLine(caret.y).GetRowOf(caret.x) == 0;
    if (isFirstRow && caret.y == 0)
        return caret;
    // Within a line, one pitch up is the caret's top in the row above, and half a font height less
    // is its middle: with a pitch of 30 and a height of 20, the step is 20. From the first row it
    // is half a row height, to reach the line above.
    const float step = isFirstRow ? m_metrics.rowHeight / 2 : m_metrics.GetRowPitch() - m_metrics.fontHeight / 2;
    return HitTest(GetCaretPoint(caret) - Vector2{0, std::trunc(step)});
}

ScriptLineList::Position ScriptLineList::GetBelow(Position caret) const
{
    const TextLine& line = GetLine(caret.y);
    const bool isLastRow = line.GetRowOf(caret.x) == line.GetRowCount() - 1;
    if (isLastRow && !HasLine(caret.y + 1))
        return caret;
    // Going down, half the font height is added instead, so the same numbers give a step of 40.
    const float step = isLastRow ? 1.5f * m_metrics.rowHeight : m_metrics.GetRowPitch() + m_metrics.fontHeight / 2;
    return HitTest(GetCaretPoint(caret) + Vector2{0, std::trunc(step)});
}

}
