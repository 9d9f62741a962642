/*
 * Builds objects through their serializers and records each, so that Finish can reach them later.
 */
#include "ZorlinCore/Serialization/DeserializeContext.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Serialization/ObjectSerializer.h"

namespace Zorlin::Serialization {

std::shared_ptr<Serializable> DeserializeContext::Create(const ObjectSerializerBase& serializer)
{
    auto object = serializer.CreateInstance();
    if (!object)
        throw InvalidOperationException(String::Format("failed to create object {}.", serializer.GetTypeName()));
    // Only non-null objects get here, so Finish calls them unchecked.
    m_created.Add(object);
    return object;
}

void DeserializeContext::Finish()
{
    // A FinishReading that throws leaves the later objects untold.
    for (const auto& object : m_created)
        object->FinishReading();
}

}
