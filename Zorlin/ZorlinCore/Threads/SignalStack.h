#pragma once

#include <cstddef>
#include <memory>

namespace Zorlin {

/// While it lives, signal handlers have a stack of their own on the thread that made it. Without one, a crash handler
/// cannot run when the thread's stack has overflowed.
class SignalStack {
public:
    SignalStack();
    ~SignalStack();

private:
    /// Null when the thread has such a stack already.
    std::unique_ptr<std::byte[]> m_memory;
};

}
