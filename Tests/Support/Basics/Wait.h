#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Testing {

// Polls until the condition holds. False when it still does not after the limit.
[[nodiscard]] inline bool WaitUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}
