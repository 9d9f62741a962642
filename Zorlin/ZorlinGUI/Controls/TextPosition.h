#pragma once

#include <algorithm>
#include <compare>

namespace Zorlin::GUI {

/// A place between two characters. Positions order by line first.
struct TextPosition {
    int line = 0;
    int column = 0;

    constexpr auto operator<=>(const TextPosition&) const = default;
};

/// The characters from `start` up to `end`, which is never before it.
struct TextRange {
    TextPosition start;
    TextPosition end;

    static constexpr TextRange Between(TextPosition a, TextPosition b) { return {std::min(a, b), std::max(a, b)}; }

    constexpr bool IsEmpty() const { return start == end; }
    constexpr bool operator==(const TextRange&) const = default;
};

}
