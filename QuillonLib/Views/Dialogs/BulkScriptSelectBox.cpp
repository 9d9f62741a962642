/*
 * Builds a flat list of rows with a row count for each slide, and turns the scroll value into
 * positions for headers and rows. Hit testing and drawing both read these positions, so
 * applyScroll has to run after a change of size or scroll value. Pointer handlers set the Hovered
 * and Selected flags and ask for a redraw, and UpdateSkinElements passes what is in view to the
 * painter. Rows are added during construction alone, which keeps indices and pointers to them
 * valid.
 */
#include "QuillonLib/Views/Dialogs/BulkScriptSelectBox.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/Dialogs/BulkScriptPainter.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

BulkScriptSelectBox::BulkScriptSelectBox(std::shared_ptr<ProjectEditor> editor)
    : m_editor(std::move(editor))
    , m_scrollBar(AddNewChild<ScrollBar>("vScroll"))
{
    addRows();
    m_painter = std::make_unique<Painter>(GetFigure(), static_cast<int>(m_slideSets.size()), m_rows.Count());

    m_scrollBar->SetSmallChange(RowHeight);
    m_scrollBar->ValueChanged += [this] { applyScroll(); };
    SizeChanged += [this] { updateLayout(); };
    addPointerHandlers();
    m_connections.Add(m_editor->ScriptNarratorChanged, [this] { Redraw(); });
    m_connections.Add(m_editor->SeChanged, [this] { Redraw(); });
    updateLayout();
}

BulkScriptSelectBox::~BulkScriptSelectBox() = default;

void BulkScriptSelectBox::addRows()
{
    for (const auto& slide : m_editor->GetProject()->Slides) {
        // A slide without speech blocks still gets its set, with a RowCount of 0, and so shows a
        // bare header.
        SlideScriptSet& slideSet = m_slideSets.emplace_back();
        for (const auto& script : slide->Scripts) {
            script->UpdateTextBlocks();
            if (script->BlockType == QlnScriptBlockType::Speech) {
                m_rows.Add({script});
                ++slideSet.RowCount;
            }
        }
    }
}

void BulkScriptSelectBox::addPointerHandlers()
{
    MouseMove += [this](const MouseEventArg& event) { hover(findContainer(event.Position())); };
    MouseLeave += [this] { hover(nullptr); };
    MouseWheel += [this](MouseWheelEventArg& event) { m_scrollBar->ScrollByWheel(event); };
    Click += [this](const MouseEventArg& event) { handleClick(event); };
}

QlnScriptList BulkScriptSelectBox::GetSelectedScripts() const
{
    QlnScriptList scripts;
    for (const ScriptContainer& row : m_rows) {
        if (row.Selected)
            scripts.Add(row.Script);
    }
    return scripts;
}

void BulkScriptSelectBox::SelectIf(const std::function<bool(const QlnScript*)>& isSelected)
{
    for (ScriptContainer& row : m_rows)
        row.Selected = isSelected(row.Script.get());
    Redraw();
}

void BulkScriptSelectBox::SelectAll(bool selected)
{
    SelectIf([selected](const QlnScript*) { return selected; });
}

void BulkScriptSelectBox::InvertSelection()
{
    for (ScriptContainer& row : m_rows)
        row.Selected = !row.Selected;
    Redraw();
}

void BulkScriptSelectBox::updateLayout()
{
    const float barWidth = m_scrollBar->GetWidth();
    m_scrollBar->SetBounds({GetWidth() - barWidth, 0, barWidth, GetHeight()});

    const float contentHeight = RowHeight * static_cast<float>(m_slideSets.size() + m_rows.size());
    const bool overflows = contentHeight > GetHeight();
    m_scrollBar->SetPageRange(std::min(GetHeight(), contentHeight));
    m_scrollBar->SetMaximum(contentHeight);
    // With 2 slides and 10 rows the content is 24 * 12 = 288 high: a list 200 high can scroll,
    // while one 300 high goes back to 0 and has its bar disabled.
    m_scrollBar->ScrollTo(overflows ? m_scrollBar->GetValue() : 0);
    m_scrollBar->SetEnable(overflows);
    // Called directly because the rows also depend on the width, which can change while the scroll
    // value stays the same.
    applyScroll();
}

void BulkScriptSelectBox::applyScroll()
{
    // At scroll value 30, a first slide with 2 rows has its header at -30, its rows at -6 and 18,
    // and the next header at 42.
    float y = -m_scrollBar->GetValue();
    auto row = m_rows.begin();
    for (SlideScriptSet& slideSet : m_slideSets) {
        slideSet.HeaderY = y;
        y += RowHeight;
        for (const auto end = row + slideSet.RowCount; row != end; ++row) {
            row->Bounds = {0, y, GetWidth() - m_scrollBar->GetWidth(), RowHeight};
            y += RowHeight;
        }
    }
    Redraw();
}

BulkScriptSelectBox::ScriptContainer* BulkScriptSelectBox::findContainer(Vector2 point)
{
    const auto found = std::ranges::find_if(m_rows, [&](const auto& row) { return row.Bounds.Contains(point); });
    return found == m_rows.end() ? nullptr : &*found;
}

void BulkScriptSelectBox::hover(const ScriptContainer* row)
{
    // Compares addresses, so null clears the flag on all rows.
    for (ScriptContainer& other : m_rows)
        other.Hovered = &other == row;
    Redraw();
}

void BulkScriptSelectBox::handleClick(const MouseEventArg& event)
{
    if (!event.shift && !event.ctrl)
        SelectAll(false);
    ScriptContainer* row = findContainer(event.Position());
    if (!row)
        return;
    // A plain click selects this row alone, and Ctrl toggles it. Shift adds it to the selection
    // and then fills the gaps; with Ctrl held as well, the row is toggled and nothing is filled. A
    // plain click beside the rows has just cleared the selection.
    row->Selected = !event.ctrl || !row->Selected;
    if (event.shift && !event.ctrl)
        fillSelectionGaps();
    Redraw();
}

void BulkScriptSelectBox::fillSelectionGaps()
{
    const auto first = std::ranges::find_if(m_rows, &ScriptContainer::Selected);
    // base() of the reverse iterator is one past the last selected row. With none selected, first
    // is the end of the list and this is its beginning, so the loop needs < rather than != to stop
    // at once.
    const auto end = std::ranges::find_if(m_rows.rbegin(), m_rows.rend(), &ScriptContainer::Selected).base();
    for (auto row = first; row < end; ++row)
        row->Selected = true;
}

void BulkScriptSelectBox::UpdateSkinElements()
{
    // Null until the constructor has filled the lists.
    if (!m_painter)
        return;
    // A partly visible item counts: at a top of -23 one unit still shows, at -24 nothing does.
    const auto isInView = [this](float top) { return top + RowHeight > 0 && top < GetHeight(); };

    m_painter->BeginPass();
    for (int index = 0; index < std::ssize(m_slideSets); ++index) {
        if (const float top = m_slideSets[index].HeaderY; isInView(top))
            m_painter->ShowHeader(index, {0, top, GetWidth(), RowHeight});
    }
    for (int index = 0; index < m_rows.Count(); ++index) {
        if (isInView(m_rows[index].Bounds.y))
            m_painter->ShowRow(index, m_rows[index]);
    }
    m_painter->EndPass();
}

}
