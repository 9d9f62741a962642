#include "ZorlinGUI/Controls/TextLineList.h"

namespace Zorlin::GUI {

TextLineList::TextLineList()
{
    insertLine(0);
}

void TextLineList::insertLine(int index)
{
    m_lines.Insert(index, MakePtr<TextLine>());
    m_group->Insert(index, m_lines[index]->GetGroup());
}

TextPosition TextLineList::Clamp(TextPosition position) const
{
    const int line = std::clamp(position.line, 0, m_lines.Count() - 1);
    return {line, std::clamp(position.column, 0, GetLine(line).GetLength())};
}

TextPosition TextLineList::GetPrevious(TextPosition position) const
{
    if (position.column > 0)
        return {position.line, position.column - 1};
    return position.line > 0 ? GetLineEnd(position.line - 1) : position;
}

TextPosition TextLineList::GetNext(TextPosition position) const
{
    if (position < GetLineEnd(position.line))
        return {position.line, position.column + 1};
    return position.line + 1 < m_lines.Count() ? TextPosition{position.line + 1, 0} : position;
}

TextPosition TextLineList::GetPositionAt(Vector2 point) const
{
    const auto isAbovePoint = [&](const Ptr<TextLine>& line) { return line->GetBottom() <= point.y; };
    const auto line = std::partition_point(m_lines.begin(), m_lines.end() - 1, isAbovePoint);
    return {static_cast<int>(line - m_lines.begin()), (*line)->GetColumnAt(point)};
}

String TextLineList::GetText(const TextRange& range) const
{
    List<String> pieces;
    for (int index = range.start.line; index <= range.end.line; ++index) {
        const List<CharInfo>& chars = GetLine(index).GetChars();
        const int from = index == range.start.line ? range.start.column : 0;
        const int to = index == range.end.line ? range.end.column : chars.Count();
        pieces.Add(CharInfo::Join({chars.begin() + from, chars.begin() + to}));
    }
    return String::Join(pieces, "\n");
}

TextPosition TextLineList::Insert(TextPosition position, const TextFragment& fragment)
{
    TextLine& first = GetLine(position.line);
    const List<CharInfo> tail = first.ExtractRange(position.column, first.GetLength());
    first.InsertChars(position.column, fragment.front());

    int index = position.line;
    for (const List<CharInfo>& chars : std::span(fragment).subspan(1)) {
        insertLine(++index);
        GetLine(index).InsertChars(0, chars);
    }
    const TextPosition end = GetLineEnd(index);
    GetLine(index).InsertChars(end.column, tail);
    return end;
}

TextFragment TextLineList::Extract(const TextRange& range)
{
    const auto [start, end] = range;
    TextLine& first = GetLine(start.line);
    if (start.line == end.line)
        return {first.ExtractRange(start.column, end.column)};

    TextFragment fragment{first.ExtractRange(start.column, first.GetLength())};
    TextLine& last = GetLine(end.line);
    first.InsertChars(start.column, last.ExtractRange(end.column, last.GetLength()));
    for (int index = start.line + 1; index <= end.line; ++index) {
        fragment.Add(GetLine(index).GetChars());
        m_group->RemoveAt(start.line + 1);
    }
    m_lines.RemoveRange(start.line + 1, end.line - start.line);
    return fragment;
}

}
