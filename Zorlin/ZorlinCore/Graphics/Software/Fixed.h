#pragma once

#include <cstdint>

namespace Zorlin {

/// A coordinate with 16 fractional bits.
using Fixed = std::int64_t;

inline constexpr Fixed FixedOne = 1 << 16;

/// Conversions saturate here, at 16 million pixels, which leaves room to step and to multiply without overflow.
inline constexpr Fixed FixedLimit = Fixed{1} << 40;

constexpr int FloorOf(Fixed value)
{
    return static_cast<int>(value >> 16);
}

constexpr Fixed FractionOf(Fixed value)
{
    return value & (FixedOne - 1);
}

/// The coverage, from 0 to 255, of a length of up to one pixel.
constexpr int CoverageOf(Fixed length)
{
    return FloorOf(length * 255);
}

}
