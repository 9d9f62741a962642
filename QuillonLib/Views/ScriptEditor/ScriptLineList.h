#pragma once

#include "QuillonLib/Views/ScriptEditor/TextLine.h"
#include "ZorlinGUI/Native/EventArgs.h"

namespace Quillon {

/// The blocks of a slide as a column of lines below a header row, with the text that is being composed among them.
/// A position is a column (x) and a line (y). Points start at the top of the header row and the left of the text.
class ScriptLineList {
public:
    using Position = Zorlin::Vector2I;

    /// The lines from `first` up to `end`.
    struct Span {
        int first = 0;
        int end = 0;
    };

    const Zorlin::Ptr<const Zorlin::Font>& GetFont() const { return m_shapes.GetFont(); }
    void SetFont(const Zorlin::Ptr<const Zorlin::Font>& font);

    int Count() const { return m_lines.Count(); }
    bool HasLine(std::int64_t index) const { return index >= 0 && index < Count(); }
    const TextLine& GetLine(int index) const { return m_lines.at(index); }
    /// That of this very block, or -1.
    int FindLineIndex(const std::shared_ptr<QlnScript>& script) const;

    // Changes. Each must be followed by a Layout.
    void SyncTo(const QlnScriptList& scripts);
    /// These two throw Zorlin::OutOfRangeException for a bad index.
    void InsertLine(int index, const std::shared_ptr<QlnScript>& script);
    void RemoveLine(int index) { m_lines.RemoveAt(index); }
    /// Takes over the present text of the line's block.
    void RefreshLine(int index);
    void SetComposition(const Zorlin::List<Zorlin::GUI::CompositionSegment>& segments);

    /// Placed relative to the top of the caret's line.
    const Zorlin::List<Zorlin::GUI::CompCharInfo>& GetComposition() const { return m_composition; }

    /// Returns the bottom of the last line.
    float Layout(float wrapWidth, float fontScale, Position caret);
    const LineMetrics& GetMetrics() const { return m_metrics; }
    /// The lines that reach into the band between two heights.
    Span GetLinesBetween(float top, float bottom) const;

    /// A line that does not exist counts as the last.
    Position Clamp(Position caret) const;
    /// The caret's top; behind the composition while there is one.
    Zorlin::Vector2 GetCaretPoint(Position caret) const;
    Position HitTest(Zorlin::Vector2 point) const;

    // Where an arrow key leads: to the same position when it cannot go on.
    Position GetLeftOf(Position caret) const;
    Position GetRightOf(Position caret) const;
    Position GetAbove(Position caret) const;
    Position GetBelow(Position caret) const;

private:
    int findLineBelow(float y) const;

    ClusterShapes m_shapes;
    Zorlin::List<TextLine> m_lines;
    Zorlin::List<Zorlin::GUI::CompCharInfo> m_composition;
    LineMetrics m_metrics;
};

}
