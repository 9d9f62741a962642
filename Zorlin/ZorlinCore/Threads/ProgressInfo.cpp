#include "ZorlinCore/Threads/ProgressInfo.h"

#include <cmath>

namespace Zorlin {

namespace {

std::int32_t toUnits(double fraction)
{
    // A task with no steps divides by zero, and such a quotient has no integer value.
    if (!std::isfinite(fraction))
        return 0;
    return static_cast<std::int32_t>(std::floor(fraction * ProgressInfo::Complete));
}

}

void ProgressInfo::SetProgress(double fraction)
{
    m_progress = toUnits(fraction);
}

void ProgressInfo::AddProgress(double delta)
{
    m_progress += toUnits(delta);
}

void ProgressInfo::SetMessage(StringRef text)
{
    auto message = std::make_shared<const String>(text);
    const std::lock_guard lock(m_messageMutex);
    m_message = std::move(message);
}

std::shared_ptr<const String> ProgressInfo::GetMessage() const
{
    const std::lock_guard lock(m_messageMutex);
    return m_message;
}

void ProgressInfo::Reset()
{
    m_progress = 0;
    m_isCanceled = false;
    const std::lock_guard lock(m_messageMutex);
    m_message.reset();
}

}
