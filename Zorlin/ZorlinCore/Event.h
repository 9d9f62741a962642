#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zorlin {

namespace Detail {
struct EventConnection {
    bool isConnected = true;
};
}

/// Keeps a handler on an Event until it is reset or destroyed. Either of the two may outlive the other.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::weak_ptr<Detail::EventConnection> connection)
        : m_connection(std::move(connection))
    {
    }
    EventSubscription(EventSubscription&&) noexcept = default;
    ~EventSubscription() { Reset(); }

    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        Reset();
        m_connection = std::move(other.m_connection);
        return *this;
    }

    void Reset() noexcept
    {
        if (const auto connection = std::exchange(m_connection, {}).lock())
            connection->isConnected = false;
    }

private:
    std::weak_ptr<Detail::EventConnection> m_connection;
};

/// An ordered list of handlers, such as `Event<>` or `Event<KeyEventArg&>`. It is not locked.
/// A handler may add handlers (they run from the next firing on), remove them, or destroy the event's owner.
template <typename... Arguments>
class Event {
public:
    using Handler = std::function<void(Arguments...)>;

    /// Appends a handler that stays as long as the event.
    Event& operator+=(Handler handler)
    {
        std::erase_if(m_slots, [](const auto& slot) { return !slot->isConnected; });
        m_slots.push_back(std::make_shared<Slot>(Slot{{}, std::move(handler)}));
        return *this;
    }

    /// Appends a handler for a listener that may end before the event does.
    [[nodiscard]] EventSubscription Subscribe(Handler handler)
    {
        *this += std::move(handler);
        return EventSubscription(m_slots.back());
    }

    /// Calls the handlers in the order in which they were added.
    void operator()(Arguments... arguments) const
    {
        const auto slots = m_slots;
        for (const auto& slot : slots) {
            if (slot->isConnected)
                slot->handler(arguments...);
        }
    }

    bool IsEmpty() const
    {
        for (const auto& slot : m_slots) {
            if (slot->isConnected)
                return false;
        }
        return true;
    }

    void Clear()
    {
        for (const auto& slot : std::exchange(m_slots, {}))
            slot->isConnected = false;
    }

private:
    struct Slot : Detail::EventConnection {
        Handler handler;
    };

    std::vector<std::shared_ptr<Slot>> m_slots;
};

}
