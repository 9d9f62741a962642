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

/// One grapheme cluster of a line, placed. Its glyphs are shared with the clusters of the same text.
struct LineChar {
    float Right() const { return x + advance; }

    /// Appends the glyphs as they are drawn at the character's position.
    void AppendGlyphs(std::vector<Zorlin::CharactersElement::Character>& output, const Zorlin::Color& color) const;

    std::shared_ptr<const ClusterShape> shape;
    std::uint32_t offset = 0; ///< Of its first byte in the line's text.
    std::uint32_t length = 0; ///< In bytes.
    float advance = 0;
    float x = 0; ///< The top-left corner of the character's cell.
    float y = 0;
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
    int GetLength() const { return m_chars.Count(); }
    /// -1 inside a character or beyond the end.
    int GetCharIndexAtOffset(std::uint64_t offset) const;

    /// Places the line at `top`, with the composition in front of the given column, and returns its bottom.
    /// It wraps anew only when something has changed.
    float Layout(const LineMetrics& metrics, float top, Composition composition, int compositionColumn);

    /// As wide as the longest row.
    const Zorlin::RectF& GetBounds() const { return m_bounds; }
    int GetRowCount() const { return m_rowCount; }
    int GetRowOf(int column) const { return m_chars.IsValidIndex(column) ? m_chars[column].row : m_rowCount - 1; }
    /// The top of the caret in front of that column.
    Zorlin::Vector2 GetCaretPoint(int column) const;
    int GetColumnAt(Zorlin::Vector2 point) const;
    /// One rectangle for each row of the columns from `first` up to `end`. The column after the last is the line break.
    Zorlin::List<Zorlin::RectF> GetRangeRects(int first, int end) const;

private:
    void wrap(Composition composition, int compositionColumn);
    Zorlin::RectF getCharRect(const LineChar& character) const;

    std::shared_ptr<QlnScript> m_script;
    Zorlin::String m_text;
    Zorlin::List<LineChar> m_chars;
    LineMetrics m_metrics;
    bool m_needsWrap = true;
    Zorlin::RectF m_bounds;
    int m_rowCount = 1;
};

}
