#pragma once

#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Controls/CharInfo.h"

namespace Zorlin::GUI {

class Widget;

/// A character that the input method is still working on.
struct CompCharInfo : CharInfo {
    Color color;
};

/// One line of a text box: its characters, wrapped into rows, and the elements that draw them. Positions are in the
/// coordinates of the box's content.
class TextLine : public ReferenceCountableObject {
public:
    struct Metrics {
        float lineHeight = 0;
        float wrapWidth = 0; ///< Infinite in a box that does not wrap.
    };

    TextLine();

    const List<CharInfo>& GetChars() const { return m_chars; }
    int GetLength() const { return m_chars.Count(); }

    /// These two throw OutOfRangeException for columns that the line does not have.
    void InsertChars(int column, const List<CharInfo>& chars);
    List<CharInfo> ExtractRange(int start, int end);

    /// Places the characters from `top` on, with the composition in front of the given column. Returns the bottom.
    float Layout(const Metrics& metrics, float top, std::span<CompCharInfo> composition, int compositionColumn);

    float GetTop() const { return m_top; }
    float GetBottom() const { return m_top + static_cast<float>(m_rowCount) * m_lineHeight; }
    int GetRowCount() const { return m_rowCount; }
    int GetRowOf(int column) const;

    /// The top of the caret in front of that column.
    Vector2 GetCaretPoint(int column) const;

    /// The character boundary nearest to the point, on the nearest row.
    int GetColumnAt(Vector2 point) const;

    const Ptr<GroupElement>& GetGroup() const { return m_group; }
    void UpdateCharacters(const Ptr<const Font>& font, const Color& color, std::span<const CompCharInfo> composition);

    /// Highlights the columns from `from` up to `to`. The column after the last is the line end, `lineEndWidth` wide.
    void UpdateSelection(const Widget& owner, int from, int to, float lineEndWidth);

private:
    List<CharInfo> m_chars;
    float m_top = 0;
    float m_lineHeight = 0;
    int m_rowCount = 1;

    Ptr<GroupElement> m_group = MakePtr<GroupElement>();
    GroupElement::ElementCache<RectElement> m_selectionRects; ///< One for each row.
    Ptr<CharactersElement> m_characters;
};

}
