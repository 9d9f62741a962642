#pragma once

#include "ZorlinCore/Serialization/ObjectSerializer.h"

namespace Zorlin::Serialization {

/// The classes that a read can create by name, also where a reference declares another class.
class TypeRegistry {
public:
    template <typename T>
    void Register()
    {
        m_serializers.Add(std::make_shared<ObjectSerializer<T>>());
    }

    const List<std::shared_ptr<ObjectSerializerBase>>& GetSerializers() const { return m_serializers; }

private:
    List<std::shared_ptr<ObjectSerializerBase>> m_serializers;
};

}
