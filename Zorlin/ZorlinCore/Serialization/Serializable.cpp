/*
 * Turns the one list that describeMembers gives into entries for reading, records for writing and
 * the plain value tree. The entries point into the object, so they must not be used after it is
 * gone.
 */
#include "ZorlinCore/Serialization/Serializable.h"

#include "ZorlinCore/Serialization/MemberList.h"

namespace Zorlin::Serialization {

List<MemberEntry> Serializable::GetDeserializeMembers()
{
    MemberList members;
    describeMembers(members);
    return members.TakeEntries();
}

List<MemberRecord> Serializable::GetSerializeMembers(SerializeContext& context) const
{
    // The one description binds the members for both directions; CreateRecord only reads them.
    const auto entries = const_cast<Serializable*>(this)->GetDeserializeMembers();

    List<MemberRecord> records;
    records.reserve(entries.size());
    for (const MemberEntry& entry : entries)
        records.emplace_back(entry.Serializer->CreateRecord(context)).Name = entry.Name;
    return records;
}

Property::Value Serializable::ToValue() const
{
    // Keeps the boxes behind the records alive until the loop ends. An object that two members
    // share is written out under both.
    SerializeContext context;
    Property::Value value;
    for (const MemberRecord& member : GetSerializeMembers(context)) {
        if (!member.IsWeak)
            value[member.Name] = member.Object ? member.Object->ToValue() : Property::Value::Null;
    }
    return value;
}

}
