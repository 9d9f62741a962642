/*
 * Reads the plain form of an object, member by member through their own serializers, and makes the
 * records that writing uses.
 */
#include "ZorlinCore/Serialization/ObjectSerializer.h"

namespace Zorlin::Serialization {

std::shared_ptr<Serializable> ObjectSerializerBase::Deserialize(
    const Property::Value& value, DeserializeContext& context) const
{
    auto object = context.Create(*this);
    for (const MemberEntry& member : object->GetDeserializeMembers()) {
        if (const Property::Value* stored = value.FindMember(member.Name))
            member.Serializer->Assign(member.Serializer->Deserialize(*stored, context));
    }
    return object;
}

MemberRecord ObjectSerializerBase::recordOf(const Serializable* object) const
{
    // An empty member has no object to ask, so it reports its declared class.
    return {.TypeName = object ? object->GetTypeName() : GetTypeName(), .Object = object, .IsWeak = IsWeak()};
}

}
