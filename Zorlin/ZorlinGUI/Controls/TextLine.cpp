#include "ZorlinGUI/Controls/TextLine.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

constexpr float SelectionRound = 2;

}

TextLine::TextLine()
    : m_selectionRects(m_group->AddNew<GroupElement>("selectRangeElem"))
    , m_characters(m_group->AddNew<CharactersElement>())
{
}

void TextLine::InsertChars(int column, const List<CharInfo>& chars)
{
    if (column < 0 || column > GetLength())
        ZORLIN_THROW(OutOfRangeException("index out of range"));
    m_chars.insert(m_chars.begin() + column, chars.begin(), chars.end());
}

List<CharInfo> TextLine::ExtractRange(int start, int end)
{
    if (start > end)
        ZORLIN_THROW(OutOfRangeException("start is grater than end."));
    if (start < 0)
        ZORLIN_THROW(OutOfRangeException("start is out of range"));
    if (end > GetLength())
        ZORLIN_THROW(OutOfRangeException("end is out of range"));
    List<CharInfo> extracted(m_chars.begin() + start, m_chars.begin() + end);
    m_chars.erase(m_chars.begin() + start, m_chars.begin() + end);
    return extracted;
}

float TextLine::Layout(const Metrics& metrics, float top, std::span<CompCharInfo> composition, int compositionColumn)
{
    m_top = top;
    m_lineHeight = metrics.lineHeight;
    float penX = 0;
    int row = 0;
    const auto place = [&](CharInfo& character) {
        if (penX > 0 && penX + character.advance > metrics.wrapWidth) {
            penX = 0;
            ++row;
        }
        character.x = penX;
        character.y = top + static_cast<float>(row) * m_lineHeight;
        character.row = row;
        penX += character.advance;
    };
    for (int column = 0; column <= GetLength(); ++column) {
        if (column == compositionColumn)
            std::ranges::for_each(composition, place);
        if (column < GetLength())
            place(m_chars[column]);
    }
    m_rowCount = row + 1;
    return GetBottom();
}

int TextLine::GetRowOf(int column) const
{
    return column < GetLength() ? m_chars[column].row : m_rowCount - 1;
}

Vector2 TextLine::GetCaretPoint(int column) const
{
    if (column < GetLength())
        return {m_chars[column].x, m_chars[column].y};
    return m_chars.IsEmpty() ? Vector2{0, m_top} : Vector2{m_chars.back().Right(), m_chars.back().y};
}

int TextLine::GetColumnAt(Vector2 point) const
{
    const float y = std::max(m_top, std::min(point.y, GetBottom() - m_lineHeight / 2));
    const auto isBeforePoint = [&](const CharInfo& character) {
        const bool isOnEarlierRow = character.y + m_lineHeight <= y;
        return isOnEarlierRow || (character.y <= y && character.x + character.advance / 2 < point.x);
    };
    return static_cast<int>(std::ranges::find_if_not(m_chars, isBeforePoint) - m_chars.begin());
}

void TextLine::UpdateCharacters(
    const Ptr<const Font>& font, const Color& color, std::span<const CompCharInfo> composition)
{
    std::vector<CharactersElement::Character> glyphs;
    for (const CharInfo& character : m_chars)
        character.AppendGlyphs(glyphs, color);
    for (const CompCharInfo& character : composition)
        character.AppendGlyphs(glyphs, character.color);
    m_characters->SetFont(font);
    m_characters->SetCharacters(glyphs);
}

void TextLine::UpdateSelection(const Widget& owner, int from, int to, float lineEndWidth)
{
    std::vector<RectF> rows(from < to ? m_rowCount : 0);
    for (int column = from; column < to; ++column) {
        const Vector2 corner = GetCaretPoint(column);
        const float width = column < GetLength() ? m_chars[column].advance : lineEndWidth;
        RectF& row = rows[GetRowOf(column)];
        row = RectF::Union(row, {corner.x, corner.y, width, m_lineHeight});
    }

    m_selectionRects.HideAll();
    for (int index = 0; index < std::ssize(rows); ++index) {
        if (rows[index].IsEmpty())
            continue;
        RectElement& highlight = m_selectionRects.Use(index);
        highlight.SetRect(rows[index]);
        highlight.SetCornerRadius(SelectionRound);
        CurrentSkin().UpdateSelectionRect(owner, highlight);
    }
    m_selectionRects.ApplyVisibility();
}

}
