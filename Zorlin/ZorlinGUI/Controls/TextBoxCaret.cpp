#include "ZorlinGUI/Controls/TextBox.h"

#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Native/VirtualKey.h"

namespace Zorlin::GUI {

namespace {

constexpr std::uint32_t DragScrollIntervalMs = 20;

}

void TextBox::addCaretHandlers()
{
    KeyDown += [this](KeyEventArg& event) { handleArrowKey(event); };
    MouseDown += [this](const MouseEventArg& event) { handleMouseDown(event); };
    MouseMove += [this](const MouseEventArg& event) { IsAnyButtonDown(event) ? dragTo(event.Position()) : endDrag(); };
    MouseUp += [this](const MouseEventArg& event) {
        dragTo(event.Position());
        endDrag();
    };
    GotFocus += [this] {
        m_caretVisible = true;
        updateCompositionRegion();
    };
    LostFocus += [this] { endDrag(); };
    m_blinkTimer.Start(GetCaretBlinkTime(), [this] { blink(); });
}

Vector2 TextBox::GetCaretPoint() const
{
    if (!m_composition.IsEmpty())
        return {m_composition.back().Right(), m_composition.back().y};
    return m_lines.GetLine(m_caret.line).GetCaretPoint(m_caret.column);
}

TextPosition TextBox::PointToCaret(Vector2 point) const
{
    return m_lines.GetPositionAt(point - contentOrigin());
}

void TextBox::SelectAll()
{
    m_selection = m_lines.GetWholeRange();
    Redraw();
}

void TextBox::MoveCaretToEnd()
{
    refresh(m_lines.GetWholeRange().end);
}

void TextBox::moveCaret(TextPosition target)
{
    if (target == m_caret)
        return;
    m_caret = target;
    m_caretVisible = true;
    if (!m_composition.IsEmpty())
        updateLineLayout();
}

void TextBox::selectToCaret()
{
    m_selection = TextRange::Between(m_anchor, m_caret);
}

void TextBox::moveCaretByRow(Direction direction)
{
    const TextLine& line = m_lines.GetLine(m_caret.line);
    const int row = line.GetRowOf(m_caret.column);
    const bool isUp = direction == Direction::Backward;
    const bool isOnFirstRow = m_caret.line == 0 && row == 0;
    const bool isOnLastRow = m_caret.line == m_lines.GetLines().Count() - 1 && row == line.GetRowCount() - 1;
    if (isUp ? isOnFirstRow : isOnLastRow)
        return;
    const Vector2 toMiddleOfRow{0, (isUp ? -0.5f : 1.5f) * lineHeight()};
    const Vector2 point = GetCaretPoint() + toMiddleOfRow;
    TextPosition target = m_lines.GetPositionAt(point);
    // The end of a wrapped row is drawn at the start of the next one, which is not the row that was asked for.
    if (m_lines.GetLine(target.line).GetCaretPoint(target.column).y > point.y)
        target = m_lines.GetPrevious(target);
    moveCaret(target);
}

void TextBox::handleArrowKey(KeyEventArg& event)
{
    if (event.key < VirtualKey::Left || event.key > VirtualKey::Down)
        return;
    event.handled = true;
    if (!event.shift)
        m_selection = {};
    else if (!IsRangeSelected())
        m_anchor = m_caret;

    if (event.key == VirtualKey::Up || event.key == VirtualKey::Down) {
        moveCaretByRow(event.key == VirtualKey::Up ? Direction::Backward : Direction::Forward);
    } else {
        moveCaret(event.key == VirtualKey::Left ? m_lines.GetPrevious(m_caret) : m_lines.GetNext(m_caret));
        ensureCaretVisible();
    }
    if (event.shift)
        selectToCaret();
    Redraw();
}

void TextBox::handleMouseDown(const MouseEventArg& event)
{
    if (event.left || event.right)
        moveCaret(PointToCaret(event.Position()));
    if (event.left) {
        if (!event.shift) {
            m_anchor = m_caret;
            m_selection = {};
        }
        m_dragging = true;
        m_dragPoint = event.Position();
        // Holding the pointer outside the text keeps it scrolling.
        m_dragTimer.Start(DragScrollIntervalMs, [this] {
            dragTo(m_dragPoint);
            ensureCaretVisible();
        });
    }
    Redraw();
}

void TextBox::dragTo(Vector2 point)
{
    if (!m_dragging)
        return;
    m_dragPoint = point;
    moveCaret(PointToCaret(point));
    selectToCaret();
    Redraw();
}

void TextBox::endDrag()
{
    m_dragging = false;
    m_dragTimer.Stop();
}

void TextBox::blink()
{
    m_caretVisible = !m_caretVisible;
    // What is typed between two blinks is one undo step.
    m_commandManager.BeginGroup();
    if (IsFocused())
        Redraw();
}

}
