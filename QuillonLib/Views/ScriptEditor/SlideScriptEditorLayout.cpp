// The script editor's geometry, the places of its children, and its scrolling.

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/ScrollBar.h"

namespace Quillon {

using namespace Zorlin;

namespace {

/// From this font size on, in points, the spaces between the lines grow no further.
constexpr float FullScaleFontSize = 14;

// These distances are fixed, whereas BlockRise is multiplied by the font scale wherever it is
// used.
constexpr float DragHandleInset = 5;
constexpr float DragHandleWidth = 24;
constexpr float RemoveButtonInset = 4;
constexpr float PreviewTopMargin = 8;

const QuillonGUIStyle::ScriptEditorGroup& getMetrics()
{
    return GetQuillonGUIStyle()->ScriptEditorMetrics;
}

}

float SlideScriptEditor::getEditorFontScale()
{
    const float points = QuillonApplication::GetInstance().GetPreferences().GetEditorFontSize();
    // At 7 points the scale is 0.5; at 14 points and above it stays 1.
    return std::clamp(points / FullScaleFontSize, 0.0f, 1.0f);
}

SlideScriptEditor::Position SlideScriptEditor::getCaret() const
{
    // The slide's caret may point past the lines held here, so it is clamped before it is used as
    // an index. Without a slide it is the default position.
    return m_slide ? m_lines.Clamp(m_slide->GetCaret()) : Position();
}

bool SlideScriptEditor::isActiveLine(int line) const
{
    // The caret's line is active even when it lies outside the selection, so the active lines can
    // have gaps. A slide is required here; callers loop over existing lines, and there are none
    // without a slide.
    return line == getCaret().y
        || (m_slide->HasSelection() && line >= m_slide->SelectStart.y && line <= m_slide->SelectEnd.y);
}

List<int> SlideScriptEditor::getActiveLines() const
{
    List<int> active;
    for (int line = 0; line < m_lines.Count(); ++line) {
        if (isActiveLine(line))
            active.Add(line);
    }
    return active;
}

Vector2 SlideScriptEditor::GetTextOrigin() const
{
    // Whole pixels keep the text sharp.
    return {getMetrics().TextLeft, -std::round(m_vScroll->GetValue())};
}

ScriptLineList::Span SlideScriptEditor::getLinesInView() const
{
    // The origin's y is the scroll value negated, so negating it again gives the top of the view
    // within the text.
    const float top = -GetTextOrigin().y;
    return m_lines.GetLinesBetween(top, top + GetHeight());
}

float SlideScriptEditor::getTextWidth() const
{
    // The scroll bar's width is taken off even while the bar is disabled, so enabling it does not
    // wrap the text anew.
    return GetWidth() - m_vScroll->GetWidth() - getMetrics().TextLeft - getMetrics().TextRightMargin;
}

RectF SlideScriptEditor::toBlockRect(const RectF& bounds) const
{
    const float inset = getMetrics().BlockInset;
    // Only y and height are taken from the bounds, while x and width come from the widget. The
    // frame is shifted up, not made taller.
    const float top = bounds.y + GetTextOrigin().y - BlockRise * getEditorFontScale();
    return {inset, top, GetWidth() - m_vScroll->GetWidth() - 2 * inset, bounds.height};
}

RectF SlideScriptEditor::getActiveLinesRect() const
{
    const List<int> active = getActiveLines();
    if (active.IsEmpty())
        return {0, 0, GetWidth(), 0};
    const float top = m_lines.GetLine(active.front()).GetBounds().y;
    // Runs from the first active line to the last, including inactive lines between them.
    return toBlockRect({0, top, 0, m_lines.GetLine(active.back()).GetBounds().Bottom() - top});
}

RectF SlideScriptEditor::getDragHandleRect() const
{
    const RectF block = getActiveLinesRect();
    if (block.IsEmpty())
        return block;
    return {block.x + DragHandleInset, block.y + DragHandleInset, DragHandleWidth, block.height - 2 * DragHandleInset};
}

int SlideScriptEditor::findLineAt(Vector2 point) const
{
    for (int line = 0; line < m_lines.Count(); ++line) {
        if (GetLineRect(line).Contains(point))
            return line;
    }
    return NoLine;
}

int SlideScriptEditor::getDropLineIndex(float y) const
{
    if (m_lines.Count() == 0)
        return NoLine;
    if (y < GetLineRect(0).y)
        return 0;
    if (y > GetLineRect(m_lines.Count() - 1).Bottom())
        return m_lines.Count();
    for (int line = 0; line < m_lines.Count(); ++line) {
        const RectF rect = GetLineRect(line);
        if (y >= rect.y && y < rect.Bottom())
            return y < rect.Center().y ? line : line + 1;
    }
    // Lines touch, so only the last line's bottom edge is left: a drop there moves nothing.
    return NoLine;
}

void SlideScriptEditor::updateLineLayout()
{
    // Comes first, because the scroll range below depends on the text's new bottom.
    const float bottom = m_lines.Layout(getTextWidth(), getEditorFontScale(), getCaret());
    const float rowHeight = m_lines.GetMetrics().rowHeight;

    // The text scrolls until only its last row is left.
    m_vScroll->SetBounds({GetWidth() - m_vScroll->GetWidth(), 0, m_vScroll->GetWidth(), GetHeight()});
    m_vScroll->SetEnable(bottom > rowHeight);
    m_vScroll->SetPageRange(GetHeight());
    m_vScroll->SetSmallChange(rowHeight / 2);
    // With a height of 400, a bottom of 1000 and rows of 20, the maximum is 1380. Less the page of
    // 400, that leaves 980, where the last row is at the top.
    m_vScroll->SetMaximum(GetHeight() + bottom - rowHeight);
    // Repeated once the new range is set, as shorter text can leave the old value beyond the end.
    m_vScroll->ScrollTo(m_vScroll->GetValue());
    // Called directly, since a scroll value that did not change cannot be relied on to raise
    // ValueChanged.
    updateLineWidgets();
}

void SlideScriptEditor::updateLineWidgets()
{
    m_narratorSelectors.Update(m_lines, getLinesInView(), GetTextOrigin().y);
    placeRemoveButton();
    Redraw();
}

void SlideScriptEditor::placeRemoveButton()
{
    const float left = getMetrics().TextLeft + getTextWidth() + getMetrics().RemoveButtonGap;
    // Adding the rise back undoes the shift of the frame, so the button lies 4 below the top of
    // the first active line itself.
    m_removeButton->SetPosition({left, getActiveLinesRect().y + BlockRise * getEditorFontScale() + RemoveButtonInset});
    m_removeButton->SetVisible(m_slide != nullptr);
}

void SlideScriptEditor::updateCompositionRegion()
{
    const Vector2 caret = GetTextOrigin() + m_lines.GetCaretPoint(getCaret());
    SetCompostionRegion({caret.x, caret.y, 0, m_lines.GetMetrics().fontHeight});
}

void SlideScriptEditor::scrollIntoView(float top, float bottom, float bottomMargin)
{
    // A top at 10 gives 10 - 32 = -22, which scrolls up. A top at 32 or lower in the view gives 0.
    float distance = std::min(top - ScrollMargin, 0.0f);
    // In a view no taller than both margins, the two corrections would work against each other, so
    // only the top counts. Otherwise, with a height of 400 and no bottom margin, a bottom at 430
    // adds 30.
    if (GetHeight() > 2 * ScrollMargin)
        distance += std::max(bottom - (GetHeight() - bottomMargin), 0.0f);
    m_vScroll->ScrollTo(m_vScroll->GetValue() + distance);
}

void SlideScriptEditor::scrollToCaret()
{
    const float top = GetTextOrigin().y + m_lines.GetCaretPoint(getCaret()).y;
    scrollIntoView(top, top + m_lines.GetMetrics().rowHeight, 0);
}

void SlideScriptEditor::followPreview()
{
    const SpokenWord word = getSpokenWord();
    if (word.line == NoLine) {
        // With no spoken line the view returns to the header.
        m_vScroll->ScrollTo(getMetrics().HeaderTop);
    } else {
        const TextLine& line = m_lines.GetLine(word.line);
        const List<RectF> rows = line.GetRangeRects(word.firstColumn, word.endColumn);
        // A word broken across rows has several rectangles. The union of the first and last covers
        // it, and a word without any falls back to the whole line.
        const RectF spoken = rows.IsEmpty() ? line.GetBounds() : RectF::Union(rows.front(), rows.back());
        const RectF inView = spoken.Translated({0, GetTextOrigin().y - PreviewTopMargin});
        const float limit = GetHeight() - ScrollMargin;
        // A word above the view is brought to 8 below its top. One below moves up just far enough:
        // with a height of 400 the limit is 368, so a bottom of 390 scrolls by 22. Otherwise the
        // view stays still.
        const float distance = inView.Bottom() < 0 ? inView.y : std::max(inView.Bottom() - limit, 0.0f);
        m_vScroll->ScrollTo(m_vScroll->GetValue() + distance);
    }
    Redraw();
}

}
