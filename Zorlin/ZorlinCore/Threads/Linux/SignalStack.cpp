/*
 * Gives the calling thread an alternate signal stack, unless it already has one, and disables it
 * on destruction.
 */
#include "ZorlinCore/Threads/SignalStack.h"

#include <csignal>

namespace Zorlin {

namespace {

constexpr std::size_t StackSize = 256 * 1024;

}

SignalStack::SignalStack()
{
    if (stack_t current{}; sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return;

    m_memory = std::make_unique_for_overwrite<std::byte[]>(StackSize);
    const stack_t stack{.ss_sp = m_memory.get(), .ss_size = StackSize};
    sigaltstack(&stack, nullptr);
}

SignalStack::~SignalStack()
{
    const stack_t none{.ss_flags = SS_DISABLE};
    // Without memory of our own, the thread's existing stack stays untouched.
    if (m_memory)
        sigaltstack(&none, nullptr);
}

}
