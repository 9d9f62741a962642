#include "ZorlinCore/ReferenceCountableObject.h"

#ifdef ZORLIN_CHECK_OWNER_THREAD
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include <cxxabi.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace Zorlin {

void ReferenceCountableObject::releaseReference() const noexcept
{
    checkOwnerThread();
    if (--m_referenceCount >= 1)
        return;
    // A destructor may hand `this` to code that holds it for a moment; that must not delete it a second time.
    m_referenceCount = 1;
    delete this;
}

#ifdef ZORLIN_CHECK_OWNER_THREAD

void ReferenceCountableObject::checkOwnerThread() const noexcept
{
    const std::thread::id current = std::this_thread::get_id();
    const std::thread::id owner = m_ownerThread.exchange(current);
    // The count is read on this thread, so a sole owner that moved here with the object is seen as one.
    if (owner == current || owner == std::thread::id() || m_referenceCount <= 1)
        return;
    std::ostringstream threads;
    threads << owner << " and " << current;
    const char* type = typeid(*this).name();
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, nullptr);
    std::fprintf(stderr, "Ptr: the count of a %s that %lld Ptr hold changed on two threads: %s\n",
        readable ? readable : type, static_cast<long long>(m_referenceCount), threads.str().c_str());
    std::free(readable);
    __sanitizer_print_stack_trace();
    std::abort();
}

#endif

}
