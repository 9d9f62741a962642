#pragma once

#include <cstdint>

#ifdef ZORLIN_CHECK_OWNER_THREAD
#include <atomic>
#include <thread>
#endif

namespace Zorlin {

/// Base of the objects that Ptr owns. The count is not atomic: an object belongs to one thread at a time.
///
/// With ZORLIN_CHECK_OWNER_THREAD (the sanitizer builds), each change of the count checks that. An object that has at
/// most one owner may move to another thread with it; one that several Ptr hold belongs to the thread that last
/// touched it alone, and a change of its count on another thread ends the program with both threads named.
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

    void addReference() const noexcept
    {
        checkOwnerThread();
        ++m_referenceCount;
    }
    void releaseReference() const noexcept;

#ifdef ZORLIN_CHECK_OWNER_THREAD
    void checkOwnerThread() const noexcept;
    mutable std::atomic<std::thread::id> m_ownerThread;
#else
    void checkOwnerThread() const noexcept { }
#endif

    mutable std::int64_t m_referenceCount = 0;
};

}
