#include "QuillonLib/Views/ScriptEditor/TextLine.h"

namespace Quillon {

using namespace Zorlin;

namespace {

/// The first row is centred in this height, beside the narrator and the icons.
constexpr float FirstRowBoxHeight = 29;

}

void TextLine::SetScript(ClusterShapes& shapes, std::shared_ptr<QlnScript> script)
{
    const List<StringRef> clusters = script->Text.SplitGraphemes();
    List<LineChar> chars;
    // Of a whole slide's text, what doubling the list would leave unused would be megabytes.
    chars.reserve(clusters.size());
    // A carriage return shows nothing, but has to keep its column.
    for (const StringRef cluster : clusters)
        chars.Add({.shape = shapes.GetId(cluster)});
    m_shapes = shapes.GetSet();
    m_chars = std::move(chars);
    m_text = script->Text;
    m_script = std::move(script);
    m_needsWrap = true;
}

void TextLine::AppendGlyphs(std::vector<CharactersElement::Character>& output, const Color& color) const
{
    for (const LineChar& character : m_chars) {
        const float top = getTop(character);
        for (const TextLayout::Glyph& glyph : getShape(character).glyphs)
            output.push_back(
                {glyph.glyphIndex, {glyph.xOffset, glyph.yOffset}, {character.x + glyph.x, top + glyph.y}, color});
    }
}

int TextLine::GetCharIndexAtOffset(std::uint64_t offset) const
{
    int column = 0;
    std::uint64_t start = 0;
    while (start < offset && column < GetLength())
        start += getShape(m_chars[column++]).length;
    return start == offset ? column : -1;
}

float TextLine::Layout(const LineMetrics& metrics, float top, Composition composition, int compositionColumn)
{
    if (std::exchange(m_metrics, metrics) != metrics || m_needsWrap || !composition.empty())
        wrap(composition, compositionColumn);
    // The gap that a composition has opened must be closed again.
    m_needsWrap = !composition.empty();
    m_bounds.y = top;
    return m_bounds.Bottom();
}

void TextLine::wrap(Composition composition, int compositionColumn)
{
    m_rowTops.clear();
    m_rowTops.Add(std::max((FirstRowBoxHeight - m_metrics.fontHeight) / 2, 0.0f));
    float penX = 0;
    float width = 0;
    // Returns the left of a character of that width, starting a row first where it would reach beyond the wrap width.
    const auto place = [&](float advance) {
        if (penX + advance > m_metrics.wrapWidth) {
            m_rowTops.Add(m_rowTops.back() + m_metrics.GetRowPitch());
            penX = 0;
        }
        const float x = penX;
        penX += advance;
        width = std::max(width, penX);
        return x;
    };
    const auto placeComposed = [&](GUI::CompCharInfo& character) {
        character.x = place(character.advance);
        character.y = m_rowTops.back();
        character.row = GetRowCount() - 1;
    };

    for (int column = 0; column <= GetLength(); ++column) {
        if (column == compositionColumn)
            std::ranges::for_each(composition, placeComposed);
        if (column < GetLength()) {
            LineChar& character = m_chars[column];
            character.x = place(getAdvance(character));
            character.row = GetRowCount() - 1;
        }
    }
    // A narrow view may have wrapped each character to a row of its own; the next wrap at the same width needs no more.
    m_rowTops.shrink_to_fit();
    m_bounds.width = width;
    m_bounds.height = m_rowTops.back() + m_metrics.rowHeight;
}

RectF TextLine::getCharRect(const LineChar& character) const
{
    const float height = character.row == GetRowCount() - 1 ? m_metrics.rowHeight : m_metrics.GetRowPitch();
    return {character.x, m_bounds.y + getTop(character), getAdvance(character), height};
}

Vector2 TextLine::GetCaretPoint(int column) const
{
    if (m_chars.IsEmpty())
        return m_bounds.Position();
    if (m_chars.IsValidIndex(column))
        return getCharRect(m_chars[column]).Position();
    return {getRight(m_chars.back()), m_bounds.y + getTop(m_chars.back())};
}

int TextLine::GetColumnAt(Vector2 point) const
{
    if (point.x < 0 || m_chars.IsEmpty())
        return 0;
    // The space above the first row belongs to that row.
    const float y = std::max(point.y, getCharRect(m_chars.front()).y);
    for (int column = 0; column < GetLength(); ++column) {
        const RectF cell = getCharRect(m_chars[column]);
        if (y <= cell.Bottom() && y >= cell.y && point.x <= cell.Right())
            return point.x > cell.Center().x ? column + 1 : column;
    }
    return GetLength();
}

List<RectF> TextLine::GetRangeRects(int first, int end) const
{
    List<RectF> rects;
    for (int column = std::max(first, 0); column < std::min(end, GetLength() + 1); ++column) {
        const Vector2 origin = GetCaretPoint(column);
        const float width = column < GetLength() ? getAdvance(m_chars[column]) : m_metrics.lineEndWidth;
        if (rects.IsEmpty() || rects.back().y != origin.y)
            rects.Add({origin.x, origin.y, 0, m_metrics.fontHeight});
        rects.back().width = origin.x + width - rects.back().x;
    }
    return rects;
}

}
