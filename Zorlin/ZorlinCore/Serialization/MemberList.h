#pragma once

#include "ZorlinCore/Serialization/BoxingObject.h"

namespace Zorlin::Serialization {

/// Collects the stored members of an object. Their names must live as long as the program.
class MemberList {
public:
    /// A plain value (BoxTraits), a 64-bit enumeration, a shared or weak pointer to a Serializable, or a List of such.
    /// An enumeration names the range of its choices with the overload below.
    template <typename Member>
    requires(!std::is_enum_v<Member>) void Add(StringRef name, Member& member)
    {
        m_entries.Add({std::make_shared<SerializerFor<Member>>(&member), name});
    }

    /// A number, or a rectangle of them, that the program gives only within the range; see BoxSerializer for what a
    /// stored one beyond it does.
    template <typename Member>
    requires Bounded<Member>
    void Add(StringRef name, Member& member, ValueRange<Member> range)
    {
        m_entries.Add({std::make_shared<BoxSerializer<Member>>(&member, range), name});
    }

    /// A member that is never empty: it keeps the object that its owner made when the stored form has none for it.
    template <typename T>
    void AddRequired(StringRef name, std::shared_ptr<T>& member)
    {
        m_entries.Add({std::make_shared<ObjectSerializer<T>>(&member, WhenAbsent::KeepDefault), name});
    }

    List<MemberEntry> TakeEntries() { return std::move(m_entries); }

private:
    List<MemberEntry> m_entries;
};

}
