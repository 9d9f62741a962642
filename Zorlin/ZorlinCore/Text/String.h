#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/StringRef.h"

#include <concepts>
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace Zorlin {

class Stream;

/// Owned UTF-8 text: a std::string with the framework's operations. It may hold any bytes; only the operations that
/// say so check them. Conversions from and to UTF-16 stop at the first invalid sequence.
class String : public std::string {
public:
    String() = default;
    String(const char* text)
        : std::string(StringRef(text))
    {
    }
    String(const char* text, std::size_t size)
        : std::string(text, size)
    {
    }
    String(std::size_t count, char character)
        : std::string(count, character)
    {
    }
    String(std::string text)
        : std::string(std::move(text))
    {
    }
    String(std::string_view text)
        : std::string(text)
    {
    }
    explicit String(const char16_t* text);

    static String FromWString(std::u16string_view text);
    static String FromUtf16(const char16_t* text, std::size_t count) { return FromWString({text, count}); }
    static String FromUtf32(std::u32string_view text);
    void AssignWide(const char16_t* text) { *this = String(text); }
    std::u16string ToWString() const;

    /// Fills the "{}" placeholders of `format` with the fmt library, whose exception a bad format throws.
    template <typename... Arguments>
    static String Format(StringRef format, const Arguments&... arguments)
    {
        return fmt::vformat({format.data(), format.size()}, fmt::make_format_args(formatArgument(arguments)...));
    }

    /// `value` with exactly `digits` decimals, rounded half away from zero; the shortest form for negative `digits`.
    static String FromFloat(float value, int digits);

    /// Percent-encodes every byte but letters, digits and "-._~".
    static String UrlEncode(StringRef text);

    template <typename Range>
    static String Join(const Range& pieces, StringRef separator)
    {
        String result;
        StringRef pending;
        for (const auto& piece : pieces) {
            result += std::exchange(pending, separator);
            result += piece;
        }
        return result;
    }

    const std::string& std_str() const { return *this; }
    std::string& std_str() { return *this; }

    bool IsEmpty() const { return empty(); }
    bool Contains(StringRef part) const { return view().Contains(part); }

    /// The pieces between the separators, empty ones included, also after a separator at the very end.
    List<String> Split(StringRef separator) const;

    /// Views into this text, one for each user-perceived character. Throws InvalidOperationException for invalid UTF-8.
    List<StringRef> SplitGraphemes() const { return view().SplitGraphemes(); }

    /// A copy with every occurrence replaced, from left to right and without overlap.
    [[nodiscard]] String Replace(StringRef search, StringRef replacement) const;

    /// A copy without ASCII white space at the start, at the end, or at both.
    [[nodiscard]] String TrimStart() const { return view().TrimStart(); }
    [[nodiscard]] String TrimEnd() const { return view().TrimEnd(); }
    [[nodiscard]] String Trim() const { return view().Trim(); }

    /// A copy with the letters A to Z in lower case.
    [[nodiscard]] String ToLower() const;

    /// The number that the whole text spells, regardless of the locale.
    std::optional<std::int64_t> ParseInt(int base = 10) const { return view().ParseInt(base); }
    std::optional<double> ParseDouble() const { return view().ParseDouble(); }

    /// Writes the bytes that this Base64 text encodes. A character outside the alphabet counts as six zero bits.
    void DecodeBase64(Stream& destination) const;

    String& operator+=(StringRef text)
    {
        append(text);
        return *this;
    }
    String& operator+=(char character)
    {
        push_back(character);
        return *this;
    }

private:
    StringRef view() const { return *this; }

    template <typename T>
    static const T& formatArgument(const T& argument)
    {
        return argument;
    }
    static std::string_view formatArgument(const String& argument) { return argument.view().UpToNul(); }
};

inline void PrintTo(const String& text, std::ostream* stream)
{
    PrintTo(StringRef(text), stream);
}

/// Anything that can be viewed as text: literals, standard strings and views, String and StringRef.
template <typename T>
concept TextLike = std::convertible_to<T, std::string_view> && !std::same_as<std::remove_cvref_t<T>, std::nullptr_t>;

template <typename T>
concept FrameworkText = std::same_as<std::remove_cvref_t<T>, String> || std::same_as<std::remove_cvref_t<T>, StringRef>;

template <TextLike Left, TextLike Right>
String operator+(Left&& left, Right&& right) requires FrameworkText<Left> || FrameworkText<Right>
{
    String result(std::forward<Left>(left));
    result.append(right);
    return result;
}

}

template <>
struct std::hash<Zorlin::String> : std::hash<std::string_view> {
};
