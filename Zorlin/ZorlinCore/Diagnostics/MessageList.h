#pragma once

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <mutex>

namespace Zorlin {

/// The messages that a long operation collects, from any thread, for later display.
class MessageList {
public:
    struct Entry {
        LogLevel level = LogLevel::Normal;
        String text;

        bool operator==(const Entry&) const = default;
    };

    /// Appends the text and writes it to the log.
    void Add(LogLevel level, StringRef text);
    void AddError(StringRef text) { Add(LogLevel::Error, text); }

    List<Entry> GetEntries() const;
    bool IsEmpty() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    List<Entry> m_entries;
};

}
