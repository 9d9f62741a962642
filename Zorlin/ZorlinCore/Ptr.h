#pragma once

#include "ZorlinCore/ReferenceCountableObject.h"

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace Zorlin {

/// Owning pointer to a ReferenceCountableObject. A raw pointer to an object that is already owned can be wrapped
/// again at any time, but not from within its constructor, where the first release would delete it.
template <typename T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) { }
    Ptr(T* object)
        : Ptr(object, object)
    {
    }
    Ptr(const Ptr& other)
        : Ptr(other.m_object, other.m_counted)
    {
    }
    Ptr(Ptr&& other) noexcept { Swap(other); }

    template <typename Derived>
    Ptr(const Ptr<Derived>& other) requires std::convertible_to<Derived*, T*> : Ptr(other.m_object, other.m_counted)
    {
    }

    ~Ptr() { Reset(); }

    /// Takes the new object before it releases the old one, which may be the new one's only owner.
    Ptr& operator=(Ptr other) noexcept
    {
        Swap(other);
        return *this;
    }

    void Reset() noexcept
    {
        m_object = nullptr;
        if (const auto* counted = std::exchange(m_counted, nullptr))
            counted->releaseReference();
    }

    void Swap(Ptr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_counted, other.m_counted);
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    /// The same object as another type, or null when it is not one.
    template <typename Other>
    Ptr<Other> As() const
    {
        return dynamic_cast<Other*>(m_object);
    }

    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

    template <typename Other>
    bool operator==(const Ptr<Other>& other) const
    {
        return m_counted == other.m_counted;
    }

    template <typename Other>
    bool operator==(const Other* other) const
    {
        return m_object == other;
    }

    std::strong_ordering operator<=>(const Ptr& other) const
    {
        return std::compare_three_way()(m_counted, other.m_counted);
    }

private:
    template <typename>
    friend class Ptr;

    Ptr(T* object, const ReferenceCountableObject* counted)
        : m_object(object)
        , m_counted(counted)
    {
        if (m_counted)
            m_counted->addReference();
    }

    T* m_object = nullptr;
    // Kept beside m_object so that a Ptr can be copied and destroyed where T is only forward-declared.
    const ReferenceCountableObject* m_counted = nullptr;
};

template <typename T, typename... Arguments>
Ptr<T> MakePtr(Arguments&&... arguments)
{
    return Ptr<T>(new T(std::forward<Arguments>(arguments)...));
}

}

template <typename T>
struct std::hash<Zorlin::Ptr<T>> {
    std::size_t operator()(const Zorlin::Ptr<T>& pointer) const noexcept { return std::hash<T*>()(pointer.Get()); }
};
