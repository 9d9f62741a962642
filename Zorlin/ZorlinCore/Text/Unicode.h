#pragma once

#include "ZorlinCore/Text/String.h"

#include <array>
#include <string>

// The conversions answer false for bad input. The converters append to their output, which then keeps what was
// converted before the first bad sequence.
namespace Zorlin {

constexpr StringRef Utf8ByteOrderMark = "\xEF\xBB\xBF";

/// 1 to 4, or 0 for a byte that cannot start a sequence.
int GetUtf8SequenceLength(char leadByte);

/// Decodes the sequence at the start of `bytes`. Overlong forms fail; surrogates and values up to 0x1FFFFF pass.
bool DecodeUtf8CodePoint(StringRef bytes, char32_t& codePoint);

/// Writes 1 to 4 bytes and zeroes the rest. Fails above U+10FFFF.
bool EncodeUtf8CodePoint(char32_t codePoint, std::array<char, 4>& bytes);

bool ConvertUtf8ToUtf16(StringRef text, std::u16string& output);
bool ConvertUtf8ToUtf32(StringRef text, std::u32string& output);

/// U+0000 is left out of the result of these two.
bool ConvertUtf16ToUtf8(std::u16string_view text, String& output);
bool ConvertUtf32ToUtf8(std::u32string_view text, String& output);

/// The text with U+FFFD for each byte that is no part of a character; a surrogate is no character.
String ReplaceInvalidUtf8(StringRef text);

}
