#pragma once

namespace Zorlin {

template <typename T>
struct BasicSize {
    T width{};
    T height{};

    constexpr bool IsEmpty() const { return !(width > 0 && height > 0); }
    constexpr bool operator==(const BasicSize&) const = default;

    /// Converts both lengths as static_cast does: floats are truncated toward zero.
    template <typename U>
    constexpr BasicSize<U> As() const
    {
        return {static_cast<U>(width), static_cast<U>(height)};
    }
};

using SizeF = BasicSize<float>;
using SizeI = BasicSize<int>;

}
