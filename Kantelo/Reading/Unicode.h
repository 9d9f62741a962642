#pragma once

#include <string>
#include <string_view>

namespace Kantelo {

/// Throws std::invalid_argument for text that is not UTF-8.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t character);

/// The compatibility composition (NFKC): half-width kana widen, full-width ASCII narrows, "①" becomes "1".
std::u32string FoldCompatible(std::u32string_view text);

/// Whether the character only modifies the one before it, as voicing marks and variation selectors do.
bool IsCombining(char32_t character);

}
