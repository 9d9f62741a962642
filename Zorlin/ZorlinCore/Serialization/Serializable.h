#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>
#include <memory>

namespace Zorlin::Serialization {

class MemberList;
class ObjectSerializerBase;
class Serializable;
class SerializeContext;

/// One member or list element, for writing.
struct MemberRecord {
    StringRef Name; ///< Empty for a list element.
    StringRef TypeName; ///< That of the object, or of the declared class when there is none.
    const Serializable* Object = nullptr;
    bool IsWeak = false;
    bool IsBox = false; ///< Made for this one write (SerializeContext::Adopt), so nothing else can refer to it.
};

/// One member, for reading.
struct MemberEntry {
    std::shared_ptr<ObjectSerializerBase> Serializer; ///< Bound to the member.
    StringRef Name;
};

/// One list element, for reading.
struct ElementEntry {
    std::shared_ptr<ObjectSerializerBase> Serializer; ///< Bound to the element's place in the list.
    std::int64_t Number = 0;
};

/// An object that can be stored: in an object graph (ObjectGraphWriter), or as a plain value tree (ToValue).
///
/// A class has a default constructor and a `static constexpr StringRef TypeName`, and overrides GetTypeName and
/// describeMembers. The element and value operations are for the boxes that carry plain values (BoxingObject).
class Serializable {
public:
    virtual ~Serializable() = default;

    /// The text lives as long as the program.
    virtual StringRef GetTypeName() const = 0;

    List<MemberEntry> GetDeserializeMembers();
    List<MemberRecord> GetSerializeMembers(SerializeContext& context) const;

    virtual List<MemberRecord> GetSerializeElements(SerializeContext&) const { return {}; }
    virtual void WriteValue(Property::Value& /*entry*/, const List<std::int64_t>& /*elementNumbers*/) const { }
    virtual List<ElementEntry> GetDeserializeElements(const Property::Value& /*entry*/) { return {}; }
    virtual void ReadValue(const Property::Value& /*entry*/) { }

    /// Called when all objects of a read are complete: the place to repair what a stored form cannot be trusted with.
    virtual void FinishReading() { }

    /// An object value with one key for each member, weak ones excepted.
    virtual Property::Value ToValue() const;

    /// The inverse of ToValue; include ObjectSerializer.h to use it. A member that the value lacks keeps its default.
    /// Every created object that is DeserializeInitializable over the arguments gets them when all is read.
    template <typename T, typename... Arguments>
    static std::shared_ptr<T> FromValue(const Property::Value& value, Arguments... arguments);

protected:
    /// Names the stored members, for writing and reading alike. Their order decides the object numbers.
    virtual void describeMembers(MemberList&) { }
};

/// An object that needs something from its reader which the stored form does not hold.
template <typename... Arguments>
class DeserializeInitializable {
public:
    virtual ~DeserializeInitializable() = default;
    virtual void Initialize(Arguments... arguments) = 0;
};

}
