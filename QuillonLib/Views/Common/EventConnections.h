#pragma once

#include "QuillonLib/Base/EventListener.h"

#include <concepts>
#include <functional>
#include <vector>

namespace Quillon {

/// A view's callbacks on events of the editor or the application, which are removed when it ends.
/// The events must outlive it.
class EventConnections {
public:
    EventConnections() = default;
    EventConnections(const EventConnections&) = delete;
    EventConnections& operator=(const EventConnections&) = delete;

    ~EventConnections()
    {
        for (const auto& remove : m_removers)
            remove();
    }

    /// The callback takes either all of the event's arguments or none.
    template <typename Callback, typename... Arguments>
    void Add(EventListener<Arguments...>& event, Callback callback)
    {
        if constexpr (std::invocable<Callback, Arguments...>)
            event.Add(this, std::move(callback));
        else
            event.Add(this, [callback = std::move(callback)](Arguments...) { callback(); });
        m_removers.push_back([this, &event] { event.Remove(this); });
    }

private:
    std::vector<std::function<void()>> m_removers;
};

}
