/*
 * Destroys the boxes of a write or walk, and visits owned objects through the same records that
 * writing uses. The visitor also gets boxes, which die with the local context, so it must not keep
 * pointers to them.
 */
#include "ZorlinCore/Serialization/SerializeContext.h"

#include <unordered_set>

namespace Zorlin::Serialization {

SerializeContext::~SerializeContext()
{
    // The memory goes with m_memory.
    for (Serializable* box : m_boxes)
        std::destroy_at(box);
}

void VisitOwnedObjects(Serializable& root, const std::function<void(Serializable&)>& visit)
{
    SerializeContext context;
    std::unordered_set<const Serializable*> visited;

    const auto walk = [&](const auto& self, const Serializable* object) -> void {
        if (!object || !visited.insert(object).second)
            return;
        // Whatever a changeable root owns is changeable.
        visit(const_cast<Serializable&>(*object));
        // Taken after the visit, so the walk follows the members as the visitor left them.
        for (const MemberRecord& member : object->GetSerializeMembers(context)) {
            if (!member.IsWeak)
                self(self, member.Object);
        }
        for (const MemberRecord& element : object->GetSerializeElements(context))
            self(self, element.Object);
    };
    walk(walk, &root);
}

}
