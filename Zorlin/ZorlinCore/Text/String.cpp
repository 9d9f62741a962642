/*
 * Converts between the UTF-8 that a String holds and UTF-16 or UTF-32, formats numbers, and
 * splits, replaces and encodes text. The operations work on bytes and leave the string itself
 * unchanged, giving a new value or, for Base64, writing to a stream.
 */
#include "ZorlinCore/Text/String.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Text/Unicode.h"

#include <cmath>

namespace Zorlin {

namespace {

bool isUpperCase(char character)
{
    return character >= 'A' && character <= 'Z';
}

bool isUnreservedInUrl(char character)
{
    return isUpperCase(character) || (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9')
        || StringRef("-._~").find(character) != StringRef::npos;
}

/// One factor at a time, because the rounding of each step decides the last digit.
template <typename Number>
Number shiftDecimalPoint(Number value, int places)
{
    for (int place = 0; place < std::abs(places); ++place)
        value = places > 0 ? value * 10 : value / 10;
    return value;
}

unsigned decodeBase64Character(char character)
{
    constexpr StringRef Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto index = Alphabet.find(static_cast<char>(character & 0x7F));
    return index == StringRef::npos ? 0 : static_cast<unsigned>(index);
}

}

// A null pointer gives an empty string.
String::String(const char16_t* text)
    : String(FromWString(text ? text : u""))
{
}

String String::FromWString(std::u16string_view text)
{
    String result;
    ConvertUtf16ToUtf8(text, result);
    return result;
}

String String::FromUtf32(std::u32string_view text)
{
    String result;
    ConvertUtf32ToUtf8(text, result);
    return result;
}

std::u16string String::ToWString() const
{
    std::u16string result;
    ConvertUtf8ToUtf16(*this, result);
    return result;
}

String String::FromFloat(float value, int digits)
{
    if (digits < 0)
        return Format("{}", value);

    // Halves round away from zero: 0.125 with two digits becomes 12.5, then 13, then 0.13. The
    // sign is put back afterwards, so -0.001 gives "-0.00".
    const float rounded = shiftDecimalPoint(std::round(shiftDecimalPoint(std::abs(value), digits)), -digits);
    // Catches infinity and NaN, and also large values that overflow when multiplied: 3e38 with one
    // digit is formatted directly.
    if (!std::isfinite(rounded))
        return Format("{:.{}f}", value, digits);
    return Format("{}{:.{}f}", value < 0 ? "-" : "", rounded, digits);
}

String String::UrlEncode(StringRef text)
{
    String result;
    for (const char character : text) {
        // Works on single bytes, so a space becomes %20 and a character of two UTF-8 bytes becomes
        // two escapes.
        if (isUnreservedInUrl(character))
            result += character;
        else
            result += Format("%{:02X}", static_cast<unsigned char>(character));
    }
    return result;
}

List<String> String::Split(StringRef separator) const
{
    // An empty separator would be found at every start without moving on, and the loop below would
    // not end.
    if (separator.empty())
        return {*this};

    List<String> pieces;
    // The `<=` yields the empty piece after a final separator: "a," gives "a" and "", and an empty
    // string gives one empty piece.
    for (std::size_t start = 0; start <= size();) {
        const auto end = std::min(find(separator, start), size());
        pieces.Add(substr(start, end - start));
        start = end + separator.size();
    }
    return pieces;
}

String String::Replace(StringRef search, StringRef replacement) const
{
    // Replaced text is not searched again, and an empty search text changes nothing, because Split
    // then returns the whole string.
    return Join(Split(search), replacement);
}

String String::ToLower() const
{
    String result = *this;
    for (char& character : result) {
        // Bytes of multi-byte UTF-8 characters lie outside A to Z and stay as they are.
        if (isUpperCase(character))
            character = static_cast<char>(character - 'A' + 'a');
    }
    return result;
}

void String::DecodeBase64(Stream& destination) const
{
    if (empty())
        return;

    const auto text = view().UpToNul().substr(0, find('='));
    String bytes;
    try {
        // Four characters make three bytes, so this covers the whole result and the appends below
        // need no further memory.
        bytes.reserve(text.size() * 3 / 4 + 3);
    } catch (const std::bad_alloc&) {
        ZORLIN_THROW(InvalidOperationException("failed to malloc"));
    }

    unsigned bits = 0;
    int bitCount = 0;
    for (const char character : text) {
        bits = bits << 6 | decodeBase64Character(character);
        bitCount += 6;
        // Each character adds six bits, and a byte is taken once eight are there. Three characters
        // give 18 bits: two bytes, with the last 2 bits dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>(bits >> bitCount);
        }
    }
    destination.WriteString(bytes);
}

}
