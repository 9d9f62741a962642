#pragma once

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Serialization/BasicNotifier.h"

#include <memory>
#include <typeinfo>

namespace Zorlin {

/// Where the objects of one model report their changes. Callbacks run at once, on the reporting thread; there are no
/// locks.
class NotifyReceiver : public std::enable_shared_from_this<NotifyReceiver> {
public:
    /// The notifier lives as long as the receiver.
    template <typename Notifier>
    Notifier* CreateNotifier()
    {
        return static_cast<Notifier*>(m_notifiers.emplace_back(std::make_unique<Notifier>()).get());
    }

    /// Invokes every notifier of the class, oldest first, and warns when there is none.
    template <typename Notifier, typename... Arguments>
    void Notify(const Arguments&... arguments) const
    {
        bool isDelivered = false;
        for (const auto& candidate : m_notifiers) {
            if (const auto* notifier = dynamic_cast<const Notifier*>(candidate.get()); notifier && m_isConnected) {
                notifier->Invoke(arguments...);
                isDelivered = true;
            }
        }
        if (!isDelivered && m_isConnected)
            ZORLIN_WARNING(describeMissing(typeid(Notifier)));
    }

    /// Silently drops all later notifications. Whoever added the callbacks calls this before it ends, since any object
    /// of the model may keep the receiver alive for longer.
    void Disconnect() { m_isConnected = false; }

private:
    static String describeMissing(const std::type_info& notifierClass);

    std::vector<std::unique_ptr<NotifierBase>> m_notifiers;
    bool m_isConnected = true;
};

}
