#pragma once

#include "ZorlinCore/Graphics/Matrix3x3.h"
#include "ZorlinCore/Graphics/RenderObject.h"

namespace Zorlin {

/// The software renderer's render object. It keeps its polygons as the latest transform left them.
class RenderObjectBitmap final : public RenderObject {
public:
    bool Prepare(Graphics2D* graphics) override;
    std::int64_t GetPointCount() const override;

    /// The prepared sets in device space.
    const std::vector<PolygonSet>& GetTransformedSets(const Matrix3x3& transform);

private:
    std::vector<PolygonSet> m_transformedSets;
    Matrix3x3 m_transform;
};

}
