#pragma once

#include <functional>
#include <vector>

namespace Zorlin {

/// One kind of change. A NotifyReceiver tells its notifiers apart by their class.
class NotifierBase {
public:
    virtual ~NotifierBase() = default;
};

/// Derive an empty class from this for each kind of change.
template <typename... Arguments>
class BasicNotifier : public NotifierBase {
public:
    using Callback = std::function<void(Arguments...)>;

    void AddCallback(Callback callback) { m_callbacks.push_back(std::move(callback)); }

    /// Calls the callbacks in the order of their adding, each with its own copies. One that throws ends the walk.
    void Invoke(const Arguments&... arguments) const
    {
        for (const Callback& callback : m_callbacks)
            callback(arguments...);
    }

private:
    std::vector<Callback> m_callbacks;
};

}
