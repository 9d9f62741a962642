/*
 * Splitting and trimming cut subviews from the viewed text, so no characters are copied and the
 * results live only as long as that text. The number parsers share one template that accepts a
 * text only when it is consumed to its last byte.
 */
#include "ZorlinCore/Text/StringRef.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <charconv>
#include <ostream>
#include <utf8proc.h>

namespace Zorlin {

namespace {

constexpr std::string_view WhiteSpace = " \n\r\t\f\v";

// Since from_chars skips no white space and takes no plus sign, " 7", "+7", "7x" and the empty
// text all yield nullopt, as does a number too large for the type.
template <typename Number>
std::optional<Number> parseWhole(StringRef text, auto... options)
{
    Number number{};
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number, options...);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return number;
}

}

List<StringRef> StringRef::Split(StringRef separator) const
{
    if (empty() || separator.empty())
        return {*this};

    List<StringRef> pieces;
    // For "a,,b" this adds "a", "" and "b". For "a," the start reaches the size after the first
    // piece, which ends the loop without an empty one.
    for (std::size_t start = 0; start < size();) {
        const auto end = std::min(find(separator, start), size());
        pieces.Add(substr(start, end - start));
        start = end + separator.size();
    }
    return pieces;
}

List<StringRef> StringRef::SplitGraphemes() const
{
    const auto* const bytes = reinterpret_cast<const utf8proc_uint8_t*>(data());
    List<StringRef> clusters;
    std::size_t clusterStart = 0;
    utf8proc_int32_t previous = 0;
    utf8proc_int32_t breakState = 0;

    for (std::size_t offset = 0; offset < size();) {
        utf8proc_int32_t current = 0;
        const auto length = utf8proc_iterate(bytes + offset, static_cast<utf8proc_ssize_t>(size() - offset), &current);
        if (length < 0)
            throw InvalidOperationException("invalid UTF-8 data");
        // The first character has no predecessor to compare with. The break state must persist
        // between calls, because some breaks depend on more than two code points.
        if (offset > 0 && utf8proc_grapheme_break_stateful(previous, current, &breakState)) {
            clusters.Add(substr(clusterStart, offset - clusterStart));
            clusterStart = offset;
        }
        previous = current;
        offset += static_cast<std::size_t>(length);
    }
    if (!empty())
        clusters.Add(substr(clusterStart));
    return clusters;
}

StringRef StringRef::TrimStart() const
{
    // In all-white text the search gives npos, which substr would reject by throwing; the size
    // gives an empty view instead.
    return substr(std::min(find_first_not_of(WhiteSpace), size()));
}

StringRef StringRef::TrimEnd() const
{
    const auto last = find_last_not_of(WhiteSpace);
    return substr(0, last == npos ? 0 : last + 1);
}

std::optional<std::int64_t> StringRef::ParseInt(int base) const
{
    return parseWhole<std::int64_t>(*this, base);
}

std::optional<double> StringRef::ParseDouble() const
{
    return parseWhole<double>(*this);
}

void PrintTo(const StringRef& text, std::ostream* stream)
{
    *stream << '"' << text << '"';
}

}
