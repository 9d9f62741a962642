/*
 * Hands Notify its receiver, or throws when none is set, which Notify catches and logs.
 */
#include "ZorlinCore/Serialization/NotifyClient.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin {

std::shared_ptr<NotifyReceiver> NotifyClient::requireReceiver() const
{
    if (!m_receiver)
        ZORLIN_THROW(InvalidOperationException("NotifyReceiver is empty. please set NotifyReceiver"));
    return m_receiver;
}

}
