#pragma once

#include <utility>

namespace Zorlin {

/// Runs a function when the scope is left, whichever way: `ScopeGuard cleanUp([&] { ... });`. It must not throw.
template <typename Function>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Function function)
        : m_function(std::move(function))
    {
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    ~ScopeGuard()
    {
        if (m_isArmed)
            m_function();
    }

    void Dismiss() { m_isArmed = false; }

private:
    Function m_function;
    bool m_isArmed = true;
};

}
