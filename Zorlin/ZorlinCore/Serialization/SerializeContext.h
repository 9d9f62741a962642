#pragma once

#include "ZorlinCore/Serialization/Serializable.h"

#include <functional>
#include <memory_resource>

namespace Zorlin::Serialization {

/// Owns the boxes that one write or walk makes for the plain members that it meets. A project has hundreds of thousands
/// of them, so they lie side by side in a few large blocks instead of each in its own.
class SerializeContext {
public:
    SerializeContext() = default;
    SerializeContext(const SerializeContext&) = delete;
    SerializeContext& operator=(const SerializeContext&) = delete;
    ~SerializeContext();

    template <typename Box, typename... Arguments>
    const Serializable* MakeBox(Arguments&&... arguments)
    {
        std::pmr::polymorphic_allocator<Box> allocator(&m_memory);
        return m_boxes.emplace_back(allocator.template new_object<Box>(std::forward<Arguments>(arguments)...));
    }

private:
    std::pmr::monotonic_buffer_resource m_memory;
    std::vector<Serializable*> m_boxes;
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
