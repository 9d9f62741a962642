#pragma once

#include "ZorlinCore/Graphics/PolygonSet.h"
#include "ZorlinCore/Ptr.h"

#include <cstdint>
#include <vector>

namespace Zorlin {

class Graphics2D;

/// Polygon sets that a drawing context paints in one call. Only contexts of the class that made it can use it.
class RenderObject : public ReferenceCountableObject {
public:
    void AddPolygons(PolygonSet set)
    {
        m_sets.push_back(std::move(set));
        m_changed = true;
    }

    const std::vector<PolygonSet>& GetPolygonSets() const { return m_sets; }
    bool IsChanged() const { return m_changed; }

    /// Run by the context before it paints a changed object.
    virtual bool Prepare(Graphics2D* graphics) = 0;
    virtual std::int64_t GetPointCount() const = 0;

protected:
    std::vector<PolygonSet> m_sets;
    bool m_changed = false;
};

}
