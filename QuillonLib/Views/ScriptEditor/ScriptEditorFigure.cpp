/*
 * Brings a set of lasting drawing elements into line with the present state of the editor. Update
 * reads everything afresh from the owner and passes it on part by part, so no part depends on what
 * an earlier update left behind. The lines, the transition label and the caret sit in a group that
 * is shifted by the vertical scroll position, while the other parts are placed in the coordinates
 * of the editor itself.
 */
#include "QuillonLib/Views/ScriptEditor/ScriptEditorFigure.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/AspectFit.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr Color Silver = Color::FromBytes(192, 192, 192);
constexpr float FrameOpacity = 0.3f;
constexpr float FrameRound = 8;
constexpr float DropMarkerHeight = 2;

constexpr Color TransitionColor = Color::FromBytes(123, 123, 123);
constexpr float TransitionTop = 8;

constexpr float WarningFontSize = 10.5f;
constexpr Color WarningColor = Color::FromBytes(139, 0, 0);
constexpr Color WarningBackColor = Color::White().WithAlpha(0.6f);
constexpr float WarningBorderWidth = 2;
constexpr float WarningPadding = 8;

}

SlideScriptEditor::Figure::Figure(const SlideScriptEditor& owner)
    : m_owner(owner)
    , m_warningFont(FontManager::CreateDefaultFont(FontSize(WarningFontSize)))
{
    Update();
}

void SlideScriptEditor::Figure::Update()
{
    const auto& look = GetQuillonGUIStyle()->TextBox;
    SetBox(*m_background, m_owner.GetClientRect(), look.BackColor.Get(StateOf(m_owner)), look.Round);
    // Shifts the group vertically and not sideways, so its children count y from the text origin
    // but carry the x of the editor.
    m_scrolled->SetTransform(Matrix3x3::Translation(0, m_owner.GetTextOrigin().y));

    // Asked for once and handed to both the highlight and the lines, so that they agree on the
    // line being spoken.
    const SpokenWord word = m_owner.getSpokenWord();
    updateActiveBlock();
    updateHighlight(word.line);
    updateLines(word);
    updateTransitionLabel();
    updateCaret();
    updateDropMarker();
    updateWarning();
}

void SlideScriptEditor::Figure::updateActiveBlock()
{
    const auto& style = *GetQuillonGUIStyle();
    const RectF block = m_owner.getActiveLinesRect();
    const RectF handle = m_owner.getDragHandleRect();
    const bool isShown = !block.IsEmpty();

    m_activeFrame->SetVisible(isShown);
    SetBox(*m_activeFrame, block, Silver.WithAlpha(FrameOpacity), FrameRound);
    // The frame around the handle needs a pointer over the handle as well as an active block.
    m_handleFrame->SetVisible(isShown && m_owner.m_hoverPoint && handle.Contains(*m_owner.m_hoverPoint));
    SetBox(*m_handleFrame, handle, Silver.WithAlpha(FrameOpacity), style.IconButton.Round);

    const auto& dots = ImageResources::GetInstance().GrabDots;
    SetPicture(*m_handle, isShown ? dots : nullptr, FitRectKeepingAspect(handle, dots->GetSize().As<float>()),
        style.IconButton.TextColor.Normal);
}

void SlideScriptEditor::Figure::updateHighlight(int playingLine)
{
    const std::optional<RectF> rect = getHighlightRect(playingLine);
    m_highlight->SetVisible(rect.has_value());
    if (rect)
        SetBox(*m_highlight, *rect, GetQuillonGUIStyle()->Base.MainColor.Normal.WithAlpha(FrameOpacity), FrameRound);
}

/// That of the line or the transition that is playing, or else of the line under a dragged sound.
std::optional<RectF> SlideScriptEditor::Figure::getHighlightRect(int playingLine) const
{
    const ScriptLineList& lines = m_owner.m_lines;
    const bool isPlaying = m_owner.m_editor->IsPreviewPlaying();
    // During a preview the drop target is ignored, even if no line is being spoken at the moment.
    if (const int line = isPlaying ? playingLine : m_owner.m_dropTargetLine; lines.HasLine(line))
        return m_owner.GetLineRect(line);

    // The preview has not yet reached the start of the first block, so the header row with the
    // transition label is lit instead. At exactly the start time the header is no longer lit.
    if (!isPlaying || !lines.HasLine(0)
        || lines.GetLine(0).GetScript()->StartTime <= m_owner.m_editor->GetPreviewTime())
        return std::nullopt;
    // The rise moves the top down and is taken off the height as well, so the bottom stays at
    // HeaderTop plus one row height.
    const float rise = BlockRise * getEditorFontScale();
    const float top = GetQuillonGUIStyle()->ScriptEditorMetrics.HeaderTop;
    return m_owner.toBlockRect({0, top + rise, 0, lines.GetMetrics().rowHeight - rise});
}

void SlideScriptEditor::Figure::updateLines(const SpokenWord& word)
{
    const auto [first, end] = m_owner.getLinesInView();
    m_lines.HideAll();
    for (int line = first; line < end; ++line)
        m_lines.Use(line - first).Update(m_owner.m_lines.GetLine(line), getLineState(line, word));
    m_lines.ApplyVisibility();
}

TextLineFigure::State SlideScriptEditor::Figure::getLineState(int line, const SpokenWord& word) const
{
    // Needs a slide, since it is used here without a test.
    const QlnSlide& slide = *m_owner.m_slide;
    const ScriptLineList& lines = m_owner.m_lines;
    const Position caret = m_owner.getCaret();

    TextLineFigure::State state;
    state.font = lines.GetFont();
    state.smallFont = m_owner.m_smallFont;
    state.interaction = StateOf(m_owner);
    state.isActive = m_owner.isActiveLine(line);
    state.hasCaret = line == caret.y;
    if (state.hasCaret)
        state.composition = lines.GetComposition();
    // Takes the pointer into the coordinates of the scrolled group. With the text origin at y =
    // -100, a pointer at y = 20 becomes 120.
    if (m_owner.m_hoverPoint)
        state.pointer = *m_owner.m_hoverPoint - Vector2{0, m_owner.GetTextOrigin().y};

    if (slide.HasSelection() && line >= slide.SelectStart.y && line <= slide.SelectEnd.y) {
        state.selected.first = line == slide.SelectStart.y ? slide.SelectStart.x : 0;
        state.selected.end = line == slide.SelectEnd.y ? slide.SelectEnd.x : lines.GetLine(line).GetLength() + 1;
    }
    if (line == word.line)
        state.spoken = {word.firstColumn, word.endColumn};
    // One line at most gets a search column: the one where the selection starts or, without a
    // selection, the caret's.
    if (const Position search = slide.HasSelection() ? slide.SelectStart : caret; line == search.y)
        state.searchColumn = search.x;
    return state;
}

void SlideScriptEditor::Figure::updateTransitionLabel()
{
    const auto& metrics = GetQuillonGUIStyle()->ScriptEditorMetrics;
    const SlidePtr& slide = m_owner.m_slide;
    // A slide without a PptSlide shows a transition of 0.0 seconds. Without any slide the label is
    // hidden below.
    const float seconds = slide && slide->PptSlide ? slide->PptSlide->GetTransitionTime() : 0;

    m_transitionLabel->SetVisible(slide != nullptr);
    SetCaption(
        *m_transitionLabel, m_owner.m_smallFont, String::Format("トランジション {:.1f}秒", seconds), TransitionColor);
    m_transitionLabel->SetPosition({metrics.TextLeft, metrics.HeaderTop + TransitionTop});
}

void SlideScriptEditor::Figure::updateCaret()
{
    const ScriptLineList& lines = m_owner.m_lines;
    // The point is empty when there are no lines, and the caret is then hidden. The x of the text
    // origin is added here because the group moves vertically only.
    const Vector2 point = lines.GetCaretPoint(m_owner.getCaret());
    // Through the middle of a column of pixels.
    const Vector2 top{m_owner.GetTextOrigin().x + std::floor(point.x) + 0.5f, point.y};

    // m_caretVisible matters only while the editor has the focus. Without the focus the caret
    // stays visible.
    m_caret->SetVisible(lines.Count() > 0 && (m_owner.m_caretVisible || !m_owner.IsFocused()));
    SetLine(*m_caret, top, top + Vector2{0, lines.GetMetrics().fontHeight}, 1, Color::Black());
}

void SlideScriptEditor::Figure::updateDropMarker()
{
    const int lineCount = m_owner.m_lines.Count();
    // The drop index is a boundary between lines, so it may equal the line count.
    const int index = m_owner.m_lineDrag && lineCount > 0 ? m_owner.m_lineDrag->dropIndex : NoLine;
    m_dropMarker->SetVisible(index != NoLine);
    if (index == NoLine)
        return;
    const RectF line = m_owner.GetLineRect(std::min(index, lineCount - 1));
    const float y = index < lineCount ? line.y : line.Bottom();
    // Centred on the boundary: at y = 100 the marker covers 99 to 101.
    m_dropMarker->SetRect({line.x, y - DropMarkerHeight / 2, line.width, DropMarkerHeight});
}

void SlideScriptEditor::Figure::updateWarning()
{
    const String text = m_owner.GetWarningText();
    m_warning->SetVisible(!text.IsEmpty());
    SetCaption(*m_warningText, m_warningFont, text, WarningColor);

    // Must follow SetCaption, because the box is sized from the new text.
    const SizeF textSize = m_warningText->MeasureText();
    const float width = textSize.width + 2 * WarningPadding;
    // Keeps the box clear of the scroll bar by the width of the border. With the bar at 500 and a
    // text 100 wide, the box is 116 wide and runs from 382 to 498.
    const float left = m_owner.m_vScroll->GetPosition().x - width - WarningBorderWidth;
    SetBox(*m_warningBox, {left, WarningBorderWidth, width, textSize.height + 2 * WarningPadding}, WarningBackColor,
        FrameRound);
    SetOutline(*m_warningBox, WarningBorderWidth, Silver);
    // In the same example the text starts at 388, which is 6 in from the left of the box, and
    // likewise 6 below its top.
    m_warningText->SetPosition({left + WarningPadding - WarningBorderWidth, WarningPadding});
}

}
