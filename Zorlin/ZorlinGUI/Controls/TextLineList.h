#pragma once

#include "ZorlinGUI/Controls/TextLine.h"
#include "ZorlinGUI/Controls/TextPosition.h"

namespace Zorlin::GUI {

/// A piece of text, line by line. It always has a first line; each further one follows a line break.
using TextFragment = List<List<CharInfo>>;

/// The text of a text box. It always has at least one line.
class TextLineList {
public:
    TextLineList();

    const List<Ptr<TextLine>>& GetLines() const { return m_lines; }
    TextLine& GetLine(int index) const { return *m_lines.at(index); }

    /// Holds the groups of all lines.
    const Ptr<GroupElement>& GetGroup() const { return m_group; }

    TextPosition GetLineEnd(int index) const { return {index, GetLine(index).GetLength()}; }
    TextRange GetWholeRange() const { return {{}, GetLineEnd(m_lines.Count() - 1)}; }
    TextPosition Clamp(TextPosition position) const;

    /// One character or line break away; the same position at the ends of the text.
    TextPosition GetPrevious(TextPosition position) const;
    TextPosition GetNext(TextPosition position) const;

    /// The nearest position to a point of the laid-out lines.
    TextPosition GetPositionAt(Vector2 point) const;

    /// With "\n" between the lines.
    String GetText(const TextRange& range) const;

    /// Returns the end of what was inserted.
    TextPosition Insert(TextPosition position, const TextFragment& fragment);
    TextFragment Extract(const TextRange& range);

private:
    void insertLine(int index);

    List<Ptr<TextLine>> m_lines;
    Ptr<GroupElement> m_group = MakePtr<GroupElement>();
};

}
