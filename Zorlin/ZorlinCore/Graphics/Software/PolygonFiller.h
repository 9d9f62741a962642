#pragma once

#include "ZorlinCore/Graphics/PolygonSet.h"
#include "ZorlinCore/Graphics/Software/Fixed.h"
#include "ZorlinCore/Graphics/Software/Surface.h"

#include <vector>

namespace Zorlin {

/// Fills polygons in one colour, by the even-odd rule and anti-aliased: each row of pixels is sampled on four lines,
/// along which coverage is exact. Only the columns where coverage changes are recorded, so a row costs its edges and
/// not its width, and rows that cross the same upright edges are worked out once.
class PolygonFiller {
public:
    /// `color` has straight alpha.
    void Fill(const Surface& surface, const PolygonSet& set, Pixel color);

private:
    struct Edge {
        /// The sample lines that it crosses; the end is exclusive.
        int firstLine;
        int endLine;
        /// Where it crosses the current line, and the change from each line to the next.
        Fixed x;
        Fixed step;
    };

    /// Pixels of one row that get the same colour.
    struct Span {
        int x;
        int length;
        Pixel color;
    };

    void collectEdges(const PolygonSet& set);
    void addEdge(Vector2 from, Vector2 to);
    int scanRowsFrom(int row);
    void moveToLine(int line);
    int countUnchangingLines(int line) const;
    void scanLine(int weight);
    void addCoverage(Fixed left, Fixed right, int weight);
    void addCoverageStep(int column, int change);
    void resolveSpans(Pixel color);

    /// The pixels that the current fill may touch.
    RectI m_area;
    /// The next to begin is the last.
    std::vector<Edge> m_waitingEdges;
    /// Sorted by x.
    std::vector<Edge> m_activeEdges;
    /// For each column of the area, its coverage less that of the column before. All zero between rows.
    std::vector<int> m_coverageSteps;
    std::vector<int> m_steppedColumns;
    std::vector<Span> m_spans;
};

}
