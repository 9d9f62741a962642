#include "ZorlinCore/Property/TomlNestingScan.h"

#include "ZorlinCore/Text/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Zorlin::Property {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// The quotes that open and close a multi-line string.
constexpr std::size_t DelimiterQuotes = 3;
/// A multi-line string may end with one or two of its own quotes before the three that close it.
constexpr std::size_t MostClosingQuotes = DelimiterQuotes + 2;

/// The escapes of one character, and what they stand for.
constexpr std::string_view SimpleEscapes = "btnfr\"\\";
constexpr std::string_view SimpleEscaped = "\b\t\n\f\r\"\\";
/// The escapes of a code point.
constexpr std::size_t ShortCodeDigits = 4;
constexpr std::size_t LongCodeDigits = 8;
constexpr int Hexadecimal = 16;

bool isQuote(char character)
{
    return character == '"' || character == '\'';
}

}

TomlNestingScan::TomlNestingScan(std::string_view text, std::size_t limit)
    : m_text(text)
    , m_limit(limit)
{
    if (m_text.starts_with(ByteOrderMark))
        m_at = ByteOrderMark.size();
    while (m_at < m_text.size() && !IsTooDeep()) {
        const char character = m_text[m_at++];
        if (m_isCounting)
            count(character);
        else
            take(character);
    }
}

void TomlNestingScan::take(char character)
{
    switch (character) {
    case ' ':
    case '\t':
    case '\r':
        return;
    case '\n':
        newLine();
        return;
    case '#':
        m_at = std::min(m_text.find('\n', m_at), m_text.size());
        return;
    case '"':
    case '\'':
        takeString();
        return;
    case '.':
        dot();
        return;
    case '=':
        equals();
        return;
    case '[':
    case '{':
        open(character);
        return;
    case ']':
    case '}':
        close(character);
        return;
    case ',':
        comma();
        return;
    default:
        if (m_place == Place::Header)
            m_headerKey += character;
        else
            beginToken();
    }
}

void TomlNestingScan::takeString()
{
    const std::size_t end = findStringEnd(m_at - 1);
    if (end == std::string_view::npos) {
        leaveGrammar();
        return;
    }
    if (m_place == Place::Header) {
        const std::optional<std::string> key = decodeKey(m_at - 1, end);
        if (!key) {
            leaveGrammar();
            return;
        }
        m_headerKey += *key;
    }
    beginToken();
    m_at = end;
    // Such as a sixth closing quote, which the parser does not take.
    if (m_at < m_text.size() && isQuote(m_text[m_at])) {
        ++m_at;
        leaveGrammar();
    }
}

std::size_t TomlNestingScan::findStringEnd(std::size_t start) const
{
    const char quote = m_text[start];
    const bool isBasic = quote == '"';
    if (!opensMultiLineString(start)) {
        for (std::size_t at = start + 1; at < m_text.size(); ++at) {
            const char character = m_text[at];
            if (character == quote)
                return at + 1;
            if (character == '\n')
                break;
            // An escape takes the next character, whatever it is, but never the end of the line.
            if (isBasic && character == '\\' && (++at == m_text.size() || m_text[at] == '\n'))
                break;
        }
        return std::string_view::npos;
    }

    for (std::size_t at = start + DelimiterQuotes; at < m_text.size();) {
        const char character = m_text[at];
        if (isBasic && character == '\\') {
            at += 2;
        } else if (character != quote) {
            ++at;
        } else {
            // One or two quotes belong to the text; three or more end it, the last three closing it.
            const std::size_t quotes = std::min(m_text.find_first_not_of(quote, at), m_text.size()) - at;
            if (quotes >= DelimiterQuotes)
                return at + std::min(quotes, MostClosingQuotes);
            at += quotes;
        }
    }
    return std::string_view::npos;
}

bool TomlNestingScan::opensMultiLineString(std::size_t start) const
{
    return m_text.substr(start, DelimiterQuotes) == std::string(DelimiterQuotes, m_text[start]);
}

std::optional<std::string> TomlNestingScan::decodeKey(std::size_t start, std::size_t end) const
{
    if (opensMultiLineString(start))
        return std::nullopt;
    const std::string_view text = m_text.substr(start + 1, end - start - 2);
    if (m_text[start] == '\'')
        return std::string(text);

    std::string key;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            key += text[at];
            continue;
        }
        const char escaped = text[++at];
        if (const auto simple = SimpleEscapes.find(escaped); simple != std::string_view::npos) {
            key += SimpleEscaped[simple];
            continue;
        }
        const std::size_t digits = escaped == 'u' ? ShortCodeDigits : escaped == 'U' ? LongCodeDigits : 0;
        std::uint32_t code = 0;
        const std::string_view hex = text.substr(at + 1, digits);
        const auto [next, error] = std::from_chars(hex.data(), hex.data() + hex.size(), code, Hexadecimal);
        std::array<char, 4> bytes{};
        if (digits == 0 || hex.size() < digits || error != std::errc() || next != hex.data() + hex.size()
            || !EncodeUtf8CodePoint(code, bytes))
            return std::nullopt;
        // Also U+0000, which is a byte of the key too.
        key.append(bytes.data(), GetUtf8SequenceLength(bytes[0]));
        at += digits;
    }
    return key;
}

void TomlNestingScan::beginToken()
{
    switch (m_place) {
    case Place::LineStart:
    case Place::KeyStart:
        m_place = Place::Key;
        m_keyDepth = keyBase() + 1;
        reach(m_keyDepth);
        return;
    case Place::Value:
        // The value of a key is the node that the key names; an element of an array is a level below the array.
        if (isInArray())
            reach(m_open.back().depth + 1);
        m_place = Place::AfterValue;
        return;
    default:
        // A part of a key or header goes on, or a value has more words, as a date has before its time.
        return;
    }
}

void TomlNestingScan::newLine()
{
    // An array goes on over lines. An inline table may not, but the parser stops there, and the count stays right.
    if (!m_open.empty())
        return;
    if (m_place == Place::Header || m_place == Place::Key || m_place == Place::Value)
        leaveGrammar();
    else
        m_place = Place::LineStart;
}

void TomlNestingScan::dot()
{
    if (m_place == Place::Header) {
        endHeaderPart();
        ++m_headerParts;
        reachHeader();
    } else if (m_place == Place::Key) {
        reach(++m_keyDepth);
    } else if (m_place != Place::AfterValue) {
        // After a value, the dot is in a number or a time.
        leaveGrammar();
    }
}

void TomlNestingScan::equals()
{
    if (m_place != Place::Key) {
        leaveGrammar();
        return;
    }
    m_place = Place::Value;
    m_valueDepth = m_keyDepth;
}

void TomlNestingScan::open(char bracket)
{
    if (m_place == Place::LineStart && bracket == '[') {
        m_place = Place::Header;
        m_headerParts = 1;
        m_headerKey.clear();
        m_headerArrays = 0;
        m_isArrayHeader = false;
        m_headerTable = 0;
        reachHeader();
    } else if (m_place == Place::Header && bracket == '[' && !m_isArrayHeader && m_text[m_at - 2] == '[') {
        m_isArrayHeader = true;
        reachHeader();
    } else if (m_place == Place::Value) {
        const std::size_t depth = isInArray() ? m_open.back().depth + 1 : m_valueDepth;
        reach(depth);
        m_open.push_back({bracket, depth});
        m_place = bracket == '{' ? Place::KeyStart : Place::Value;
    } else {
        leaveGrammar();
    }
}

void TomlNestingScan::close(char bracket)
{
    if (m_place == Place::Header && bracket == ']') {
        closeHeader();
        return;
    }
    const char opening = bracket == ']' ? '[' : '{';
    // Also an empty array or table, and an array with a comma after its last element.
    const bool isAtEnd = m_place == Place::AfterValue || m_place == (opening == '[' ? Place::Value : Place::KeyStart);
    if (m_open.empty() || m_open.back().bracket != opening || !isAtEnd) {
        leaveGrammar();
        return;
    }
    m_open.pop_back();
    m_place = Place::AfterValue;
}

void TomlNestingScan::comma()
{
    if (m_place != Place::AfterValue || m_open.empty()) {
        leaveGrammar();
        return;
    }
    m_place = isInArray() ? Place::Value : Place::KeyStart;
}

void TomlNestingScan::closeHeader()
{
    if (m_isArrayHeader) {
        if (m_at == m_text.size() || m_text[m_at] != ']') {
            leaveGrammar();
            return;
        }
        ++m_at;
        // A new element, which holds nothing yet.
        HeaderTable& array = m_headerTables[enterHeaderTable()];
        array.isArray = true;
        array.members.clear();
    }
    m_tableDepth = headerDepth();
    m_place = Place::AfterValue;
}

void TomlNestingScan::endHeaderPart()
{
    if (m_headerTable && !m_isArrayHeader) {
        const auto& members = m_headerTables[*m_headerTable].members;
        const auto member = members.find(m_headerKey);
        m_headerTable = member == members.end() ? std::nullopt : std::optional(member->second);
    } else if (m_headerTable) {
        m_headerTable = enterHeaderTable();
    }
    if (m_headerTable && m_headerTables[*m_headerTable].isArray)
        ++m_headerArrays;
    m_headerKey.clear();
}

std::size_t TomlNestingScan::enterHeaderTable()
{
    const std::size_t table = *m_headerTable;
    if (const auto member = m_headerTables[table].members.find(m_headerKey);
        member != m_headerTables[table].members.end())
        return member->second;
    m_headerTables.emplace_back();
    m_headerTables[table].members.emplace(m_headerKey, m_headerTables.size() - 1);
    return m_headerTables.size() - 1;
}

void TomlNestingScan::reachHeader()
{
    reach(headerDepth());
}

void TomlNestingScan::reach(std::size_t depth)
{
    m_deepest = std::max(m_deepest, depth);
}

void TomlNestingScan::leaveGrammar()
{
    m_isCounting = true;
    // The character is counted again, and the deepest path may end in one more node, a value.
    --m_at;
    reach(m_deepest + 1);
}

void TomlNestingScan::count(char character)
{
    // A part of a header may name an array of tables, whose element adds a level.
    constexpr std::size_t PartLevels = 2;
    if (character == '[' || character == '{')
        reach(m_deepest + 1);
    else if (character == '.')
        reach(m_deepest + PartLevels);
}

}
