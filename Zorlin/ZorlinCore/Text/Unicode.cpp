/*
 * Converts between UTF-8, UTF-16 and UTF-32 one code point at a time. The table of sequence forms
 * drives both the decoder and the encoder, so the two agree on lead bytes and on the smallest
 * value for each length. The converters from UTF-8 share one loop that stops at the first failure,
 * while replacing invalid text relies on the stricter utf8proc decoder.
 */
#include "ZorlinCore/Text/Unicode.h"

#include <utf8proc.h>

namespace Zorlin {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSupplementary = 0x10000;
constexpr char32_t FirstHighSurrogate = 0xD800;
constexpr char32_t FirstLowSurrogate = 0xDC00;
constexpr int SurrogateBits = 10;
constexpr char32_t SurrogateMask = (1 << SurrogateBits) - 1;

constexpr int ContinuationBits = 6;
constexpr unsigned ContinuationMask = (1 << ContinuationBits) - 1;
constexpr unsigned ContinuationMarker = 0x80;

// The marker holds the fixed high bits of the lead byte. The first code point is the smallest that
// needs this length, so a decoded value below it betrays an overlong form.
struct SequenceForm {
    unsigned leadMarker;
    char32_t firstCodePoint;
};

/// Indexed by the number of continuation bytes.
constexpr std::array<SequenceForm, 4> Forms{{{0x00, 0}, {0xC0, 0x80}, {0xE0, 0x800}, {0xF0, FirstSupplementary}}};

bool isSurrogate(char32_t unit, char32_t firstOfKind)
{
    // Clearing the low ten bits leaves the start of the surrogate block: 0xD83D becomes 0xD800.
    return (unit & ~SurrogateMask) == firstOfKind;
}

bool forEachCodePoint(StringRef text, auto consume)
{
    while (!text.empty()) {
        char32_t codePoint = 0;
        if (!DecodeUtf8CodePoint(text, codePoint) || !consume(codePoint))
            return false;
        // The length cannot be 0 here, since decoding has just succeeded with the same lead byte,
        // so each round shortens the text.
        text.remove_prefix(GetUtf8SequenceLength(text.front()));
    }
    return true;
}

bool appendAsUtf8(char32_t codePoint, String& output)
{
    std::array<char, 4> bytes{};
    if (!EncodeUtf8CodePoint(codePoint, bytes))
        return false;
    // Cuts off the zero padding of short sequences. No encoded byte of another code point is 0, so
    // only U+0000 vanishes entirely, and that still counts as success.
    output += StringRef(bytes.data(), bytes.size()).UpToNul();
    return true;
}

}

int GetUtf8SequenceLength(char leadByte)
{
    const auto byte = static_cast<unsigned char>(leadByte);
    if (byte < 0x80)
        return 1;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms of
    // ASCII.
    if (byte < 0xC2)
        return 0;
    if (byte < 0xE0)
        return 2;
    if (byte < 0xF0)
        return 3;
    return byte < 0xF8 ? 4 : 0;
}

bool DecodeUtf8CodePoint(StringRef bytes, char32_t& codePoint)
{
    const std::size_t length = bytes.empty() ? 0 : GetUtf8SequenceLength(bytes.front());
    if (length == 0 || length > bytes.size())
        return false;

    const SequenceForm& form = Forms[length - 1];
    // The exclusive or strips the marker and leaves the payload. For E2 82 AC, 0xE2 gives 0x02,
    // the next byte makes it 0x82 and the last 0x20AC.
    char32_t value = static_cast<unsigned char>(bytes.front()) ^ form.leadMarker;
    for (const unsigned char byte : bytes.substr(1, length - 1)) {
        if ((byte & ~ContinuationMask) != ContinuationMarker)
            return false;
        value = value << ContinuationBits | (byte & ContinuationMask);
    }
    if (value < form.firstCodePoint)
        return false;
    codePoint = value;
    return true;
}

bool EncodeUtf8CodePoint(char32_t codePoint, std::array<char, 4>& bytes)
{
    if (codePoint > LastCodePoint)
        return false;

    // Searches down from the longest form. It ends at index 0 at the latest, whose first code
    // point is 0. U+20AC stops at two continuation bytes, which are then filled from the back with
    // 0xAC and 0x82, leaving 0x02 for the lead byte 0xE2.
    std::size_t continuationCount = Forms.size() - 1;
    while (codePoint < Forms[continuationCount].firstCodePoint)
        --continuationCount;

    bytes = {};
    for (std::size_t index = continuationCount; index > 0; --index) {
        bytes[index] = static_cast<char>(ContinuationMarker | (codePoint & ContinuationMask));
        codePoint >>= ContinuationBits;
    }
    bytes[0] = static_cast<char>(Forms[continuationCount].leadMarker | codePoint);
    return true;
}

bool ConvertUtf8ToUtf16(StringRef text, std::u16string& output)
{
    return forEachCodePoint(text, [&](char32_t codePoint) {
        // The decoder lets values up to 0x1FFFFF through, but a surrogate pair reaches no further
        // than U+10FFFF.
        if (codePoint > LastCodePoint)
            return false;
        if (codePoint < FirstSupplementary) {
            output += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D. The low half
            // needs no subtraction, as 0x10000 has no bits under the mask: 0x200 gives 0xDE00.
            output += static_cast<char16_t>(FirstHighSurrogate + ((codePoint - FirstSupplementary) >> SurrogateBits));
            output += static_cast<char16_t>(FirstLowSurrogate | (codePoint & SurrogateMask));
        }
        return true;
    });
}

bool ConvertUtf8ToUtf32(StringRef text, std::u32string& output)
{
    return forEachCodePoint(text, [&](char32_t codePoint) {
        output += codePoint;
        return true;
    });
}

bool ConvertUtf16ToUtf8(std::u16string_view text, String& output)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        char32_t codePoint = text[index];
        if (isSurrogate(codePoint, FirstHighSurrogate)) {
            if (++index == text.size())
                return false;
            const char32_t next = text[index];
            // Rejoins a pair: 0xD83D and 0xDE00 contribute 0x3D and 0x200, together 0xF600, and
            // adding 0x10000 gives U+1F600.
            if (isSurrogate(next, FirstLowSurrogate))
                codePoint
                    = FirstSupplementary + ((codePoint & SurrogateMask) << SurrogateBits | (next & SurrogateMask));
            else if (next != 0)
                return false;
        }
        appendAsUtf8(codePoint, output);
    }
    return true;
}

bool ConvertUtf32ToUtf8(std::u32string_view text, String& output)
{
    return std::ranges::all_of(text, [&](char32_t codePoint) { return appendAsUtf8(codePoint, output); });
}

String ReplaceInvalidUtf8(StringRef text)
{
    String result;
    result.reserve(text.size());
    while (!text.empty()) {
        utf8proc_int32_t codePoint = 0;
        const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
            static_cast<utf8proc_ssize_t>(text.size()), &codePoint);
        result += length > 0 ? text.substr(0, length) : "\uFFFD";
        // Skipping a single byte after a failure lets decoding resume at the next possible lead
        // byte. A truncated E2 82 therefore yields two replacement characters.
        text.remove_prefix(length > 0 ? length : 1);
    }
    return result;
}

}
