#pragma once

#include "ZorlinCore/Serialization/NotifyReceiver.h"

namespace Zorlin {

/// An object that reports its changes to a NotifyReceiver, which it keeps alive.
class NotifyClient {
public:
    explicit NotifyClient(std::shared_ptr<NotifyReceiver> receiver = nullptr)
        : m_receiver(std::move(receiver))
    {
    }
    virtual ~NotifyClient() = default;

    const std::shared_ptr<NotifyReceiver>& GetNotifyReceiver() const { return m_receiver; }
    void SetNotifyReceiver(std::shared_ptr<NotifyReceiver> receiver) { m_receiver = std::move(receiver); }

    /// A missing receiver or a throwing callback is only logged: the change has been made, and stays.
    template <typename Notifier, typename... Arguments>
    void Notify(const Arguments&... arguments) const
    {
        try {
            requireReceiver()->Notify<Notifier>(arguments...);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }

private:
    std::shared_ptr<NotifyReceiver> requireReceiver() const;

    std::shared_ptr<NotifyReceiver> m_receiver;
};

}
