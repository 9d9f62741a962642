#pragma once

#include "QuillonLib/Model/QlnScript.h"
#include "QuillonLib/Views/ScriptEditor/ClusterShapes.h"
#include "ZorlinGUI/Controls/CharInfo.h"
#include "ZorlinGUI/Controls/TextLine.h"

namespace Quillon {

struct LineMetrics {
    /// From one row of a wrapped line to the next.
    float GetRowPitch() const { return 1.2f * fontHeight; }

    bool operator==(const LineMetrics&) const = default;

    float fontHeight = 0;
    float rowHeight = 0; ///< Of a line's last row, which holds the space between two lines.
    float wrapWidth = 0;
    float lineEndWidth = 0; ///< Of a selected line break.
};

/// One grapheme cluster of a line, placed. A slide's script may have hundreds of thousands, so each keeps only the
/// number of its shape, which has its glyphs, its width and its length, and where it is.
struct LineChar {
    ClusterShapeSet::Id shape = 0;
    float x = 0; ///< The left of the character's cell.
    int row = 0; ///< Within a wrapped line.
};

/// The text of one script block, shaped and wrapped into rows. A column counts grapheme clusters.
/// The characters are placed relative to the line's top; all other geometry is in the coordinates of the whole text.
class TextLine {
public:
    using Composition = std::span<Zorlin::GUI::CompCharInfo>;

    const std::shared_ptr<QlnScript>& GetScript() const { return m_script; }
    void SetScript(ClusterShapes& shapes, std::shared_ptr<QlnScript> script);
    /// Takes a block of the same text, which needs no shaping.
    void ReplaceScript(std::shared_ptr<QlnScript> script) { m_script = std::move(script); }

    /// As it was shaped.
    const Zorlin::String& GetText() const { return m_text; }
    const Zorlin::List<LineChar>& GetChars() const { return m_chars; }
    /// Appends the glyphs of all characters as they are drawn at their places.
    void AppendGlyphs(std::vector<Zorlin::CharactersElement::Character>& output, const Zorlin::Color& color) const;
    int GetLength() const { return m_chars.Count(); }
    /// -1 inside a character or beyond the end.
    int GetCharIndexAtOffset(std::uint64_t offset) const;

    /// Places the line at `top`, with the composition in front of the given column, and returns its bottom.
    /// It wraps anew only when something has changed.
    float Layout(const LineMetrics& metrics, float top, Composition composition, int compositionColumn);

    /// As wide as the longest row.
    const Zorlin::RectF& GetBounds() const { return m_bounds; }
    int GetRowCount() const { return m_rowTops.Count(); }
    int GetRowOf(int column) const { return m_chars.IsValidIndex(column) ? m_chars[column].row : GetRowCount() - 1; }
    /// The top of the caret in front of that column.
    Zorlin::Vector2 GetCaretPoint(int column) const;
    int GetColumnAt(Zorlin::Vector2 point) const;
    /// One rectangle for each row of the columns from `first` up to `end`. The column after the last is the line break.
    Zorlin::List<Zorlin::RectF> GetRangeRects(int first, int end) const;

private:
    void wrap(Composition composition, int compositionColumn);
    const ClusterShape& getShape(const LineChar& character) const { return (*m_shapes)[character.shape]; }
    float getAdvance(const LineChar& character) const { return getShape(character).advance; }
    /// Relative to the line's top.
    float getTop(const LineChar& character) const { return m_rowTops[character.row]; }
    float getRight(const LineChar& character) const { return character.x + getAdvance(character); }
    Zorlin::RectF getCharRect(const LineChar& character) const;

    std::shared_ptr<QlnScript> m_script;
    Zorlin::String m_text;
    std::shared_ptr<const ClusterShapeSet> m_shapes;
    Zorlin::List<LineChar> m_chars;
    LineMetrics m_metrics;
    bool m_needsWrap = true;
    Zorlin::RectF m_bounds;
    /// Of each row, relative to the line's top.
    Zorlin::List<float> m_rowTops{0.0f};
};

}
