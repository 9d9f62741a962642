#pragma once

#include <memory>
#include <utility>

namespace Quillon {

/// A member that lets its object hand out callbacks which may come, on the same thread, after the object has gone.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// The callback, made to do nothing from then on.
    template <typename Callback>
    auto Guard(Callback callback) const
    {
        return [token = std::weak_ptr(m_token), callback = std::move(callback)](auto&&... arguments) {
            if (!token.expired())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    const std::shared_ptr<bool> m_token = std::make_shared<bool>();
};

}
