#pragma once

#include "ZorlinCore/Graphics/PolygonSet.h"
#include "ZorlinCore/Ptr.h"

#include <vector>

namespace Zorlin {

/// Figures made of lines, cubic Bezier curves and arcs. Copies are cheap, because they share the finished figures.
/// Using the building operations out of order throws InvalidOperationException.
class GraphicsPath : public ReferenceCountableObject {
public:
    using Polygon = Zorlin::Polygon;
    using PolygonSet = Zorlin::PolygonSet;

    /// The value that all shapes use for half a turn. Its five digits decide how many points an arc gets.
    static constexpr float Pi = 3.14159f;
    /// The precision at which shapes are flattened.
    static constexpr float DefaultPrecision = 1;

    enum class SegmentKind { Start = 0, Line = 1, Cubic = 3, Arc = 4 };

    struct Segment {
        SegmentKind kind = SegmentKind::Start;
        /// Where the segment ends; for an arc, its centre.
        Vector2 point{};
        Vector2 control1{};
        Vector2 control2{};
        Vector2 radius{};
        float startAngle = 0;
        float endAngle = 0;

        bool operator==(const Segment&) const = default;
    };

    struct Figure : ReferenceCountableObject {
        bool closed = false;
        /// The first is always a Start segment.
        std::vector<Segment> segments;
    };

    void BeginFigure(Vector2 point);
    void EndFigure(bool closed);
    bool LineTo(Vector2 point);
    bool BezierTo(Vector2 control1, Vector2 control2, Vector2 end);

    /// Angles are radians from +x towards +y, which is clockwise on screen.
    bool Arc(Vector2 center, float radius, float startAngle, float endAngle);
    bool Arc(Vector2 center, float radiusX, float radiusY, float startAngle, float endAngle);

    /// Adds a whole figure. A radius below 1.5 gives square corners.
    bool AddRoundRect(const RectF& rect, float radius);

    bool IsEmpty() const { return m_figures.empty(); }
    const std::vector<Ptr<Figure>>& GetFigures() const { return m_figures; }

    /// Takes over the other path's figures, but not whether its last one is still open.
    void SetFigures(const GraphicsPath& other);
    bool Equals(const GraphicsPath& other) const;

    /// One polygon for each figure, as a prepared set. Arcs get a point about every 2 x `precision` units.
    PolygonSet Flatten(float precision) const;

private:
    Figure& openFigure();

    bool m_began = false;
    std::vector<Ptr<Figure>> m_figures;
};

}
