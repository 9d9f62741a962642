/*
 * Builds the warning that Notify logs when no notifier of the wanted class exists.
 */
#include "ZorlinCore/Serialization/NotifyReceiver.h"

#include "ZorlinCore/Diagnostics/TypeName.h"

namespace Zorlin {

String NotifyReceiver::describeMissing(const std::type_info& notifierClass)
{
    return String::Format("notifier not found: {}", GetTypeName(notifierClass));
}

}
