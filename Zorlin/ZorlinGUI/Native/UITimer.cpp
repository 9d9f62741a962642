#include "ZorlinGUI/Native/UITimer.h"

#include "ZorlinGUI/Native/Platform.h"

#include <map>
#include <memory>

namespace Zorlin::GUI {

namespace {

struct Registration {
    UITimer timer;
    UITimer::Callback callback;
    Platform::TimerId platformTimer;
};

// Ids are never reused, so a stale handle cannot stop another timer.
std::uint64_t lastId = 0;
std::map<std::uint64_t, std::shared_ptr<Registration>> registrations;

}

UITimer::UITimer(Callback callback, std::uint32_t intervalMs)
    : m_id(++lastId)
{
    const auto platformTimer = Platform::StartTimer(intervalMs, [id = m_id] { fire(id); });
    registrations[m_id] = std::make_shared<Registration>(Registration{*this, std::move(callback), platformTimer});
}

void UITimer::SetTimer(Callback callback, std::uint32_t delayMs)
{
    const auto fireOnce = [callback = std::move(callback)](UITimer& timer) {
        timer.Stop();
        if (callback)
            callback(timer);
    };
    const UITimer started(fireOnce, delayMs);
}

bool UITimer::Stop()
{
    // Taken out of the map first: releasing the callback may stop other timers.
    if (const auto node = registrations.extract(m_id))
        Platform::StopTimer(node.mapped()->platformTimer);
    return true;
}

bool UITimer::IsRunning() const
{
    return registrations.contains(m_id);
}

void UITimer::fire(std::uint64_t id)
{
    const auto found = registrations.find(id);
    if (found == registrations.end())
        return;
    // This reference keeps the callback alive when it stops its own timer.
    const auto registration = found->second;
    ++registration->timer.m_fireCount;
    if (registration->callback)
        registration->callback(registration->timer);
}

}
