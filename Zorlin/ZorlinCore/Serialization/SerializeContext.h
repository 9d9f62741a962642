#pragma once

#include "ZorlinCore/Serialization/Serializable.h"

#include <functional>

namespace Zorlin::Serialization {

/// Owns the boxes that one write or walk makes for the plain members that it meets.
class SerializeContext {
public:
    const Serializable* Adopt(std::unique_ptr<Serializable> box) { return m_boxes.emplace_back(std::move(box)).get(); }

private:
    std::vector<std::unique_ptr<Serializable>> m_boxes;
};

/// Visits the root and all that it owns, each object once: members first, then list elements.
void VisitOwnedObjects(Serializable& root, const std::function<void(Serializable&)>& visit);

/// The objects of a class among the root and all that it owns, in the order of VisitOwnedObjects.
template <typename Class>
List<Class*> FindObjectsOfType(Serializable& root)
{
    List<Class*> found;
    VisitOwnedObjects(root, [&](Serializable& object) {
        if (auto* match = dynamic_cast<Class*>(&object))
            found.Add(match);
    });
    return found;
}

}
