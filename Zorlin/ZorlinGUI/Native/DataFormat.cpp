/*
 * Numbers format names by their place in a process-wide list, so the first name gets 0xC000 and
 * the second 0xC001. Names are only ever appended, which keeps the numbers already handed out
 * valid.
 */
#include "ZorlinGUI/Native/DataFormat.h"

#include <mutex>

namespace Zorlin::GUI::DataFormats {

namespace {

constexpr DataFormat FirstRegistered = 0xC000;

struct Registry {
    std::mutex mutex;
    List<String> names;
};

Registry& getRegistry()
{
    static Registry registry;
    return registry;
}

}

DataFormat Register(StringRef name)
{
    auto& [mutex, names] = getRegistry();
    const std::lock_guard lock(mutex);
    if (!names.Contains(name))
        names.Add(name);
    return FirstRegistered + names.IndexOf(name);
}

String GetName(DataFormat format)
{
    auto& [mutex, names] = getRegistry();
    const std::lock_guard lock(mutex);
    // Wraps round for a smaller format, hence the separate lower check.
    const DataFormat index = format - FirstRegistered;
    return format >= FirstRegistered && index < names.size() ? names[index] : String();
}

}
