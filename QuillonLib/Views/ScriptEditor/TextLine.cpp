#include "QuillonLib/Views/ScriptEditor/TextLine.h"

namespace Quillon {

using namespace Zorlin;

namespace {

/// The first row is centred in this height, beside the narrator and the icons.
constexpr float FirstRowBoxHeight = 29;

}

void LineChar::AppendGlyphs(std::vector<CharactersElement::Character>& output, const Color& color) const
{
    for (const TextLayout::Glyph& glyph : shape->glyphs)
        output.push_back({glyph.glyphIndex, {glyph.xOffset, glyph.yOffset}, {x + glyph.x, y + glyph.y}, color});
}

void TextLine::SetScript(ClusterShapes& shapes, std::shared_ptr<QlnScript> script)
{
    List<LineChar> chars;
    std::uint32_t offset = 0;
    // A carriage return shows nothing, but has to keep its column.
    for (const StringRef cluster : script->Text.SplitGraphemes()) {
        std::shared_ptr<const ClusterShape> shape = shapes.Get(cluster);
        const float advance = shape->advance;
        const auto length = static_cast<std::uint32_t>(cluster.size());
        chars.Add({.shape = std::move(shape), .offset = offset, .length = length, .advance = advance});
        offset += length;
    }
    // Of a whole slide's text, what doubling the list leaves unused would be megabytes.
    chars.shrink_to_fit();
    m_chars = std::move(chars);
    m_text = script->Text;
    m_script = std::move(script);
    m_needsWrap = true;
}

int TextLine::GetCharIndexAtOffset(std::uint64_t offset) const
{
    int column = 0;
    std::uint64_t start = 0;
    while (start < offset && column < GetLength())
        start += m_chars[column++].length;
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
    Vector2 pen{0, std::max((FirstRowBoxHeight - m_metrics.fontHeight) / 2, 0.0f)};
    int row = 0;
    float width = 0;
    const auto place = [&](auto& character) {
        if (pen.x + character.advance > m_metrics.wrapWidth) {
            pen = {0, pen.y + m_metrics.GetRowPitch()};
            ++row;
        }
        character.x = pen.x;
        character.y = pen.y;
        character.row = row;
        pen.x += character.advance;
        width = std::max(width, pen.x);
    };

    for (int column = 0; column <= GetLength(); ++column) {
        if (column == compositionColumn)
            std::ranges::for_each(composition, place);
        if (column < GetLength())
            place(m_chars[column]);
    }
    m_rowCount = row + 1;
    m_bounds.width = width;
    m_bounds.height = pen.y + m_metrics.rowHeight;
}

RectF TextLine::getCharRect(const LineChar& character) const
{
    const float height = character.row == m_rowCount - 1 ? m_metrics.rowHeight : m_metrics.GetRowPitch();
    return {character.x, m_bounds.y + character.y, character.advance, height};
}

Vector2 TextLine::GetCaretPoint(int column) const
{
    if (m_chars.IsEmpty())
        return m_bounds.Position();
    if (m_chars.IsValidIndex(column))
        return getCharRect(m_chars[column]).Position();
    return {m_chars.back().Right(), m_bounds.y + m_chars.back().y};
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
        const float width = column < GetLength() ? m_chars[column].advance : m_metrics.lineEndWidth;
        if (rects.IsEmpty() || rects.back().y != origin.y)
            rects.Add({origin.x, origin.y, 0, m_metrics.fontHeight});
        rects.back().width = origin.x + width - rects.back().x;
    }
    return rects;
}

}
