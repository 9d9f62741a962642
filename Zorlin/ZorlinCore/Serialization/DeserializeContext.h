#pragma once

#include "ZorlinCore/Serialization/Serializable.h"

namespace Zorlin::Serialization {

/// Creates the objects of one read and keeps them alive until it ends.
class DeserializeContext {
public:
    /// Throws InvalidOperationException when the serializer makes nothing.
    std::shared_ptr<Serializable> Create(const ObjectSerializerBase& serializer);

    /// In the order of their creation.
    const List<std::shared_ptr<Serializable>>& GetCreatedObjects() const { return m_created; }

    /// Tells every created object that the read is complete.
    void Finish();

private:
    List<std::shared_ptr<Serializable>> m_created;
};

}
