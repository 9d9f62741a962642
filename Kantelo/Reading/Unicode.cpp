/*
 * Converts between UTF-8 and code points, and wraps the compatibility folding and character
 * classes of utf8proc. Decoding rejects malformed input with an exception, which is how bad text
 * is noticed at all.
 */
#include "Kantelo/Reading/Unicode.h"

#include <utf8proc.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

namespace Kantelo {

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string result;
    while (!text.empty()) {
        utf8proc_int32_t character = 0;
        const auto length
            = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &character);
        // The result is the number of bytes read, or negative for an error. Stopping at zero as
        // well ensures that each round shortens the text.
        if (length <= 0)
            throw std::invalid_argument("text is not valid UTF-8");
        result += static_cast<char32_t>(character);
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    return result;
}

std::string EncodeUtf8(char32_t character)
{
    // Four bytes are the most that UTF-8 needs for one character.
    std::array<utf8proc_uint8_t, 4> bytes{};
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes.data());
    return {bytes.begin(), bytes.begin() + length};
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string result;
    for (const char32_t character : text)
        result += EncodeUtf8(character);
    return result;
}

std::u32string FoldCompatible(std::u32string_view text)
{
    const std::string source = EncodeUtf8(text);
    // utf8proc allocates the result with malloc, hence the deleter. It reads up to the first zero
    // byte, so U+0000 folds to an empty string.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> folded(
        utf8proc_NFKC(reinterpret_cast<const utf8proc_uint8_t*>(source.c_str())), &std::free);
    if (!folded)
        throw std::bad_alloc();
    return DecodeUtf8(reinterpret_cast<const char*>(folded.get()));
}

bool IsCombining(char32_t character)
{
    // Unicode classes the half-width sound marks as letters, not as combining marks, so they are
    // named here to keep ｶﾞ together.
    return character == U'ﾞ' || character == U'ﾟ'
        || utf8proc_category(static_cast<utf8proc_int32_t>(character)) == UTF8PROC_CATEGORY_MN;
}

}
