#pragma once

#include <cstdint>

namespace Zorlin {

/// Base of the objects that Ptr owns. The count is not atomic: an object belongs to one thread at a time.
class ReferenceCountableObject {
public:
    ReferenceCountableObject() = default;
    virtual ~ReferenceCountableObject() = default;

    // The count belongs to an object's identity, so it is never copied.
    ReferenceCountableObject(const ReferenceCountableObject&) noexcept { }
    ReferenceCountableObject& operator=(const ReferenceCountableObject&) noexcept { return *this; }

    std::int64_t GetReferenceCount() const { return m_referenceCount; }

private:
    template <typename>
    friend class Ptr;

    void addReference() const noexcept { ++m_referenceCount; }
    void releaseReference() const noexcept;

    mutable std::int64_t m_referenceCount = 0;
};

}
