#pragma once

#include "ZorlinCore/Serialization/DeserializeContext.h"
#include "ZorlinCore/Serialization/Serializable.h"

namespace Zorlin::Serialization {

/// Makes the objects of one type and, when it is bound to a member, moves them into and out of that member.
class ObjectSerializerBase {
public:
    virtual ~ObjectSerializerBase() = default;

    virtual StringRef GetTypeName() const = 0;
    virtual bool IsWeak() const { return false; }
    /// Whether the member is a plain value or a list, which is never empty.
    virtual bool IsBox() const { return false; }
    virtual std::shared_ptr<Serializable> CreateInstance() const = 0;

    /// Stores the object in the bound member. False when it is empty or of another type.
    virtual bool Assign(const std::shared_ptr<Serializable>& object) const = 0;

    /// The bound member's present content, without its name.
    virtual MemberRecord CreateRecord(SerializeContext& context) const = 0;

    /// Creates an object from its plain form, the inverse of Serializable::ToValue.
    virtual std::shared_ptr<Serializable> Deserialize(const Property::Value& value, DeserializeContext& context) const;

protected:
    MemberRecord recordOf(const Serializable* object) const;
};

/// What a member does when the stored form holds nothing for it that it can take.
enum class WhenAbsent { BecomeEmpty, KeepDefault };

/// For a member that owns an object of class T, or unbound to only make such objects.
template <typename T>
class ObjectSerializer final : public ObjectSerializerBase {
public:
    static constexpr StringRef TypeName = T::TypeName;

    explicit ObjectSerializer(std::shared_ptr<T>* target = nullptr, WhenAbsent whenAbsent = WhenAbsent::BecomeEmpty)
        : m_target(target)
        , m_whenAbsent(whenAbsent)
    {
    }

    StringRef GetTypeName() const override { return TypeName; }
    std::shared_ptr<Serializable> CreateInstance() const override { return std::make_shared<T>(); }
    MemberRecord CreateRecord(SerializeContext&) const override { return recordOf(m_target->get()); }

    bool Assign(const std::shared_ptr<Serializable>& object) const override
    {
        const auto typed = std::dynamic_pointer_cast<T>(object);
        if (m_target && (typed || m_whenAbsent == WhenAbsent::BecomeEmpty))
            *m_target = typed;
        return typed != nullptr;
    }

private:
    std::shared_ptr<T>* m_target;
    WhenAbsent m_whenAbsent;
};

/// For a back reference to an object of class T. It has no plain form.
template <typename T>
class WeakRefObjectSerializer final : public ObjectSerializerBase {
public:
    explicit WeakRefObjectSerializer(std::weak_ptr<T>* target)
        : m_target(target)
    {
    }

    StringRef GetTypeName() const override { return T::TypeName; }
    bool IsWeak() const override { return true; }
    std::shared_ptr<Serializable> CreateInstance() const override { return std::make_shared<T>(); }
    MemberRecord CreateRecord(SerializeContext&) const override { return recordOf(m_target->lock().get()); }
    std::shared_ptr<Serializable> Deserialize(const Property::Value&, DeserializeContext&) const override { return {}; }

    bool Assign(const std::shared_ptr<Serializable>& object) const override
    {
        *m_target = std::dynamic_pointer_cast<T>(object);
        return !m_target->expired();
    }

private:
    std::weak_ptr<T>* m_target;
};

template <typename T, typename... Arguments>
std::shared_ptr<T> Serializable::FromValue(const Property::Value& value, Arguments... arguments)
{
    DeserializeContext context;
    const auto root = ObjectSerializer<T>().Deserialize(value, context);
    for (const auto& object : context.GetCreatedObjects()) {
        if (auto* initializable = dynamic_cast<DeserializeInitializable<Arguments...>*>(object.get()))
            initializable->Initialize(arguments...);
    }
    context.Finish();
    return std::dynamic_pointer_cast<T>(root);
}

}
