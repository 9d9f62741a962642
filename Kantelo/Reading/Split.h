#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace Kantelo {

/// Keeps empty fields, so the result is never empty.
inline std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        fields.push_back(text.substr(0, end));
    fields.push_back(text);
    return fields;
}

/// Whether `word` is one of the `words`, which are set apart by spaces.
inline bool IsAmong(std::string_view word, std::string_view words)
{
    return std::ranges::count(Split(words, ' '), word) > 0;
}

/// 0 when the text does not begin with a number.
inline int LeadingInteger(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}
