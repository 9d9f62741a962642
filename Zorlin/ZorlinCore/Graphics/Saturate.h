#pragma once

namespace Zorlin {

/// Truncates toward zero, within -limit..limit; NaN gives -limit. A plain cast of such values is undefined.
template <typename Integer>
constexpr Integer Saturate(float value, Integer limit)
{
    if (value >= static_cast<float>(limit))
        return limit;
    return value > -static_cast<float>(limit) ? static_cast<Integer>(value) : -limit;
}

/// For pixel coordinates. The limit leaves room to add a few of them.
constexpr int SaturateToInt(float value)
{
    return Saturate(value, 1 << 28);
}

}
