#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Quillon {

/// An event of the application: callbacks in the order of their adding, each with the owner that will remove it.
template <typename... Arguments>
class EventListener {
public:
    using Callback = std::function<void(Arguments...)>;

    void Add(const void* owner, Callback callback)
    {
        m_handles.push_back(std::make_shared<Handle>(Handle{owner, std::move(callback)}));
    }

    /// Removes every callback of the owner. None of them is called again, not even by a Fire that is under way.
    void Remove(const void* owner)
    {
        for (const auto& handle : m_handles)
            handle->IsRemoved = handle->Owner == owner;
        std::erase_if(m_handles, [](const auto& handle) { return handle->IsRemoved; });
    }

    /// The callbacks may add and remove callbacks; an added one waits for the next time.
    void Fire(Arguments... arguments) const
    {
        for (const auto& handle : std::vector(m_handles)) {
            if (!handle->IsRemoved && handle->Function)
                handle->Function(arguments...);
        }
    }

private:
    struct Handle {
        const void* Owner;
        Callback Function;
        bool IsRemoved = false;
    };

    std::vector<std::shared_ptr<Handle>> m_handles;
};

}
