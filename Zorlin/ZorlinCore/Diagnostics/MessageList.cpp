/*
 * Guards the collected messages with a mutex and hands them out as a copy.
 */
#include "ZorlinCore/Diagnostics/MessageList.h"

namespace Zorlin {

void MessageList::Add(LogLevel level, StringRef text)
{
    {
        // Released before the log is written, so slow output does not block other users of the
        // list.
        const std::lock_guard lock(m_mutex);
        m_entries.Add({level, text});
    }
    Logger::Write(level, text);
}

List<MessageList::Entry> MessageList::GetEntries() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries;
}

bool MessageList::IsEmpty() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

void MessageList::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}
