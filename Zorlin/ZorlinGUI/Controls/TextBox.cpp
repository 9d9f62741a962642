#include "ZorlinGUI/Controls/TextBox.h"

#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Zorlin::GUI {

TextBox::TextBox(bool multiLine, bool readOnly)
    : WidthScalableLayoutSupport(this)
    , m_multiLine(multiLine)
    , m_readOnly(readOnly)
    , m_padding{CurrentStyle().TextBox.InnerMarginX, CurrentStyle().TextBox.InnerMarginY}
    , m_vScroll(AddNewChild<ScrollBar>("vScroll"))
    , m_clearButton(AddNewChild<Button>("clearButton", Button::Style::TransparentIcon))
    , m_scrollGroup(m_viewGroup->AddNew<GroupElement>())
{
    m_scrollGroup->Add(m_lines.GetGroup());
    m_caretLine = m_scrollGroup->AddNew<LineElement>();
    m_measureLayout.SetFont(CurrentSkin().GetNormalFont());
    m_lineEndWidth = CharInfo::Shape(m_measureLayout, " ").front().advance;

    m_clearButton->SetVisible(false);
    m_vScroll->SetVisible(multiLine);
    m_vScroll->SetFocusOnClick(false);
    m_vScroll->ValueChanged += [this] {
        m_scrollOffset.y = -m_vScroll->GetValue();
        Redraw();
    };
    MouseWheel += [this](MouseWheelEventArg& event) { m_vScroll->ScrollByWheel(event); };
    SizeChanged += [this] { updateLineLayout(); };
    addCaretHandlers();
    addEditingHandlers();

    SetCursor(MouseCursor::GetSystemCursor(MouseCursor::Kind::IBeam));
    SetSize(CurrentStyle().TextBox.DefaultSize);
}

String TextBox::GetText() const
{
    return m_lines.GetText(m_lines.GetWholeRange());
}

void TextBox::SetText(StringRef text)
{
    // Shaping can fail, so it comes before the old text goes.
    const TextFragment fragment = shapeLines(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
    m_lines.Extract(m_lines.GetWholeRange());
    m_lines.Insert({}, fragment);
    m_commandManager.Clear();
    refresh({});
    TextChanged();
}

TextFragment TextBox::shapeLines(StringRef text)
{
    const String plain = String(text).Replace("\r", "");
    if (!m_multiLine || plain.IsEmpty())
        return {CharInfo::Shape(m_measureLayout, plain.Replace("\n", ""))};
    TextFragment fragment;
    for (const String& line : plain.Split("\n"))
        fragment.Add(CharInfo::Shape(m_measureLayout, line));
    return fragment;
}

bool TextBox::IsEmpty() const
{
    const auto isEmptyLine = [](const Ptr<TextLine>& line) { return line->GetLength() == 0; };
    return m_composition.IsEmpty() && std::ranges::all_of(m_lines.GetLines(), isEmptyLine);
}

void TextBox::SetPlaceholder(StringRef text)
{
    m_placeholder = text;
    Redraw();
}

void TextBox::SetNoBorder(bool noBorder)
{
    m_noBorder = noBorder;
    Redraw();
}

void TextBox::SetPadding(Vector2 padding)
{
    m_padding = padding;
    updateLineLayout();
    Redraw();
}

void TextBox::SetClearButtonVisible(bool visible)
{
    m_clearButton->SetVisible(visible);
    updateLineLayout();
    Redraw();
}

float TextBox::lineHeight() const
{
    return GetEditLineHeight(GetFont());
}

RectF TextBox::textArea() const
{
    return {m_padding.x, m_padding.y, GetWidth() - 2 * m_padding.x, GetHeight() - 2 * m_padding.y};
}

RectF TextBox::visibleArea() const
{
    RectF area = textArea();
    if (m_vScroll->IsVisible())
        area.width -= m_vScroll->GetWidth();
    if (m_clearButton->IsVisible())
        area.width -= m_clearButton->GetWidth();
    return area;
}

void TextBox::updateLineLayout()
{
    const RectF area = textArea();
    const float barWidth = m_vScroll->GetWidth();
    const float buttonRight = area.Right() - (m_multiLine ? barWidth : 0);
    m_vScroll->SetBounds({area.Right() - barWidth, area.y, barWidth, area.height});
    m_clearButton->SetBounds({buttonRight - lineHeight(), area.y, lineHeight(), lineHeight()});

    const TextLine::Metrics metrics{
        .lineHeight = lineHeight(),
        .wrapWidth = m_multiLine ? visibleArea().width - m_padding.x : std::numeric_limits<float>::infinity(),
    };
    float top = 0;
    for (int index = 0; index < m_lines.GetLines().Count(); ++index)
        top = m_lines.GetLine(index).Layout(metrics, top, compositionIn(index), m_caret.column);
    if (m_multiLine)
        updateScrollBar(top);
    else
        limitSidewaysScroll();
}

std::span<CompCharInfo> TextBox::compositionIn(int line)
{
    return line == m_caret.line ? m_composition : std::span<CompCharInfo>();
}

void TextBox::updateScrollBar(float textHeight)
{
    const float contentHeight = textHeight + 2 * m_padding.y;
    m_vScroll->SetMaximum(contentHeight);
    m_vScroll->SetPageRange(textArea().height);
    m_vScroll->SetSmallChange(lineHeight() / 2);
    m_vScroll->SetEnable(contentHeight > textArea().height);
    m_vScroll->ScrollTo(m_vScroll->GetValue());
}

void TextBox::limitSidewaysScroll()
{
    // Text that was scrolled out at the left comes back as soon as there is room at the right.
    const TextLine& line = m_lines.GetLine(0);
    const float textWidth = std::max(line.GetCaretPoint(line.GetLength()).x, GetCaretPoint().x);
    m_scrollOffset.x = std::max(m_scrollOffset.x, std::min(0.0f, visibleArea().width - textWidth));
}

void TextBox::ensureCaretVisible()
{
    const Vector2 caret = GetCaretPoint();
    const SizeF view = visibleArea().Size();
    // The scroll position nearest to `current` at which the stretch from `start` to `end` shows.
    const auto nearest = [](float current, float start, float end, float viewLength) {
        return std::min(start, std::max(current, end - viewLength));
    };
    if (m_multiLine)
        m_vScroll->ScrollTo(nearest(-m_scrollOffset.y, caret.y, caret.y + lineHeight(), view.height));
    else
        m_scrollOffset.x = -nearest(-m_scrollOffset.x, caret.x, caret.x, view.width);
    Redraw();
}

void TextBox::refresh(TextPosition caret, const TextRange& selection)
{
    m_caret = m_lines.Clamp(caret);
    m_anchor = m_lines.Clamp(m_anchor);
    m_selection = selection;
    m_caretVisible = true;
    updateLineLayout();
    ensureCaretVisible();
}

void TextBox::OnActivateTextInput()
{
    if (Frame* frame = GetOwnerFrame())
        frame->EnableTextInput(!m_readOnly);
}

void TextBox::updateCompositionRegion()
{
    const Vector2 caret = contentOrigin() + GetCaretPoint();
    SetCompostionRegion({caret.x, caret.y, 0, lineHeight()});
}

Property::Value TextBox::Inspect() const
{
    const auto toPair = [](TextPosition position) { return Vector2I{position.column, position.line}.As<float>(); };
    const TextRange selection = IsRangeSelected() ? m_selection : TextRange{};
    auto properties = Widget::Inspect();
    properties["IsMultiLine"] = m_multiLine;
    properties["IsReadOnly"] = m_readOnly;
    properties["IsRangeSelected"] = IsRangeSelected();
    properties["Caret"] = toPair(m_caret);
    properties["SelectStart"] = toPair(selection.start);
    properties["SelectEnd"] = toPair(selection.end);
    return properties;
}

TextBoxSkinParts TextBox::skinParts() const
{
    return {m_scrollGroup, m_viewGroup, m_caretLine, m_scrollOffset, visibleArea().Size(), m_caretVisible};
}

void TextBox::CreateSkinElements()
{
    CurrentSkin().CreateTextBoxSkin(*this, skinParts());
}

void TextBox::UpdateSkinElements()
{
    for (int index = 0; index < m_lines.GetLines().Count(); ++index)
        updateLineSkin(index);
    CurrentSkin().UpdateTextBoxSkin(*this, skinParts());
}

void TextBox::updateLineSkin(int index)
{
    TextLine& line = m_lines.GetLine(index);
    const float viewTop = -m_scrollOffset.y;
    const bool isInView = line.GetBottom() >= viewTop && line.GetTop() <= viewTop + GetHeight();
    line.GetGroup()->SetVisible(isInView);
    if (!isInView)
        return;

    const auto [start, end] = m_selection;
    const bool isSelected = IsRangeSelected() && index >= start.line && index <= end.line;
    const int from = index == start.line ? start.column : 0;
    const int to = index == end.line ? end.column : line.GetLength() + 1;
    line.UpdateSelection(*this, from, isSelected ? to : from, m_lineEndWidth);
    line.UpdateCharacters(GetFont(), CurrentStyle().TextBox.TextColor.Get(StateOf(*this)), compositionIn(index));
}

}
