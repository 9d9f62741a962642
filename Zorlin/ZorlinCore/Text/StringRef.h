#pragma once

#include "ZorlinCore/List.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Zorlin {

/// A view of UTF-8 text, passed by value: a std::string_view with the framework's operations.
/// It need not be 0-terminated, and is valid only while the text that it views is alive and unchanged.
class StringRef : public std::string_view {
public:
    constexpr StringRef() = default;
    constexpr StringRef(const char* text)
        : std::string_view(text ? text : "")
    {
    }
    constexpr StringRef(const char* text, std::size_t size)
        : std::string_view(text, size)
    {
    }
    constexpr StringRef(std::string_view text)
        : std::string_view(text)
    {
    }
    StringRef(const std::string& text)
        : std::string_view(text)
    {
    }

    constexpr bool IsEmpty() const { return empty(); }
    constexpr bool Contains(StringRef part) const { return find(part) != npos; }

    /// The pieces between the separators. Unlike String::Split, a separator at the very end adds no empty piece.
    List<StringRef> Split(StringRef separator) const;

    /// One view for each user-perceived character. Throws InvalidOperationException for invalid UTF-8.
    List<StringRef> SplitGraphemes() const;

    /// Without ASCII white space at the start, at the end, or at both.
    StringRef TrimStart() const;
    StringRef TrimEnd() const;
    StringRef Trim() const { return TrimStart().TrimEnd(); }

    /// The part before the first 0 byte: what a C interface would see.
    constexpr StringRef UpToNul() const { return substr(0, find('\0')); }

    /// The number that the whole text spells, regardless of the locale.
    std::optional<std::int64_t> ParseInt(int base = 10) const;
    std::optional<double> ParseDouble() const;
};

/// Lets test tools show the text instead of a list of its bytes.
void PrintTo(const StringRef& text, std::ostream* stream);

}

template <>
struct std::hash<Zorlin::StringRef> : std::hash<std::string_view> {
};
