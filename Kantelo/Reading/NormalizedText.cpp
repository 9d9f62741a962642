/*
 * Cuts the typed text from left to right into pieces, each a whole number or one character with
 * its combining marks, and appends the new spelling of each. Numbers are sought in a narrowed copy
 * that has exactly one character for each typed one, so an index means the same in both. Each
 * piece begins where the one before it ended, so the typed ranges have no gaps, and PieceAt can
 * find a piece by binary search.
 */
#include "Kantelo/Reading/NormalizedText.h"

#include "Kantelo/Reading/Unicode.h"

#include <algorithm>

namespace Kantelo {

namespace {

constexpr char32_t FullWidthDistance = U'！' - U'!';
constexpr std::u32string_view NumberPlaceholder = U"０";

// Must stay one character to one character, since the constructor uses indices of the result on
// the typed text.
char32_t Narrow(char32_t character)
{
    if (character == U'−')
        return U'-';
    if (character == U'￥')
        return U'¥';
    return character >= U'！' && character <= U'～' ? character - FullWidthDistance : character;
}

char32_t Widen(char32_t character)
{
    // Tested before the next condition, which would otherwise turn the line break into a space
    // like the other control characters.
    if (character == U'\n')
        return U'。';
    if (character <= U' ')
        return U'　';
    return character <= U'~' ? character + FullWidthDistance : character;
}

std::size_t CountDigits(std::u32string_view text)
{
    // The search gives npos when there are only digits or nothing at all; the minimum turns that
    // into the length.
    return std::min(text.find_first_not_of(U"0123456789"), text.size());
}

/// Whether a "-" after the character joins two things, as in "A-1" and "4月-6月", and is no minus.
bool TakesHyphen(char32_t character)
{
    return (character >= U'0' && character <= U'9') || (character >= U'A' && character <= U'Z')
        || (character >= U'a' && character <= U'z')
        || std::u32string_view(U"年月日時分").find(character) != std::u32string_view::npos;
}

/// The length of the number, such as "-1,200.5" or "$5", that begins at `start`; 0 when none does.
std::size_t NumberLength(std::u32string_view text, std::size_t start)
{
    constexpr std::size_t GroupLength = 3;
    const auto digitsAfter = [&](std::size_t index, char32_t separator) {
        return index < text.size() && text[index] == separator ? CountDigits(text.substr(index + 1)) : 0;
    };

    // In "A-1" the sign follows a letter, so no number starts at it; it becomes a piece of its own
    // and "1" the next.
    const bool negative = digitsAfter(start, U'-') > 0 && (start == 0 || !TakesHyphen(text[start - 1]));
    const bool isPrice = text[start] == U'¥' || text[start] == U'$';
    std::size_t end = start + (negative || isPrice ? 1 : 0);
    const std::size_t leadingDigits = CountDigits(text.substr(end));
    if (leadingDigits == 0)
        return 0;
    end += leadingDigits;
    // Commas count only between groups of three after at most three digits: "1,200.5" is one
    // number of seven characters, but "1200,300" ends after "1200".
    while (leadingDigits <= GroupLength && digitsAfter(end, U',') == GroupLength)
        end += 1 + GroupLength;
    if (const std::size_t decimals = digitsAfter(end, U'.'))
        end += 1 + decimals;
    return end - start;
}

std::u32string Respell(std::u32string_view character)
{
    // The dictionary knows these as they stand, and folding would take them apart.
    if (character == U"℃" || character == U"…" || character == U"￥")
        return std::u32string(character);

    // Folding comes first, as it joins a half-width ｶ and its mark into one ガ. Only marks that
    // found no partner are then erased.
    std::u32string spelling = FoldCompatible(character);
    std::erase_if(spelling, IsCombining);
    std::ranges::transform(spelling, spelling.begin(), Widen);
    // A lone mark would leave nothing. The space keeps every piece at least one character long, so
    // no two pieces share an offset.
    return spelling.empty() ? U"　" : spelling;
}

}

NormalizedText::NormalizedText(std::string_view typed)
{
    const std::u32string characters = DecodeUtf8(typed);
    std::u32string narrowed = characters;
    std::ranges::transform(narrowed, narrowed.begin(), Narrow);

    for (std::size_t index = 0; index < characters.size(); index = m_pieces.back().codePoints.end) {
        if (const std::size_t length = NumberLength(narrowed, index)) {
            std::string number = EncodeUtf8(narrowed.substr(index, length));
            // The ranges are measured on the typed characters, commas included, while the stored
            // number is without them.
            std::erase(number, ',');
            append(characters.substr(index, length), NumberPlaceholder, std::move(number));
            continue;
        }
        const auto first = characters.begin() + static_cast<std::ptrdiff_t>(index);
        // The first character is taken whatever it is, so the loop moves on even when the text
        // starts with a combining mark.
        const std::u32string_view character(first, std::find_if_not(first + 1, characters.end(), IsCombining));
        append(character, Respell(character), {});
    }
}

const NormalizedText::Piece& NormalizedText::PieceAt(std::size_t offset) const
{
    // Finds the first piece that starts after the offset and steps back: with pieces at 0, 3 and
    // 6, offset 4 belongs to the one at 3. The text must not be empty.
    return *std::prev(std::ranges::upper_bound(m_pieces, offset, {}, &Piece::offset));
}

void NormalizedText::append(std::u32string_view typed, std::u32string_view spelling, std::string number)
{
    const std::size_t byte = m_pieces.empty() ? 0 : m_pieces.back().bytes.end;
    const std::size_t codePoint = m_pieces.empty() ? 0 : m_pieces.back().codePoints.end;
    // Encoding the characters again gives their typed length, as valid UTF-8 has one form for
    // each. The offset is read before the spelling is appended.
    m_pieces.push_back({m_text.size(), {byte, byte + EncodeUtf8(typed).size()}, {codePoint, codePoint + typed.size()},
        std::move(number)});
    m_text += EncodeUtf8(spelling);
}

}
