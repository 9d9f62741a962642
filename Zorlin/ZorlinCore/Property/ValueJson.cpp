#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Text/Unicode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Zorlin::Property {

namespace {

/// For a number beyond the range of a double: whether it lies near zero instead of near infinity.
bool isTiny(StringRef number)
{
    return number.Contains("e-") || number.Contains("E-") || number.starts_with("0.") || number.starts_with("-0.");
}

/// Whether a JSON number has a digit other than 0 after its point once its exponent has moved it, as 2.9999999 and
/// 1.00000001 have, and 2.50e1 and 3.000 have not. A double would round away a fraction beyond its precision.
bool writesFraction(StringRef number)
{
    const std::size_t exponentMark = number.find_first_of("eE");
    const StringRef mantissa = number.substr(0, exponentMark);
    std::int64_t exponent = 0;
    if (exponentMark != StringRef::npos) {
        StringRef digits = number.substr(exponentMark + 1);
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        // An exponent too long for 64 bits moves every digit far to one side.
        constexpr std::int64_t FarAway = std::int64_t(1) << 40;
        if (std::from_chars(digits.begin(), digits.end(), exponent).ec != std::errc())
            exponent = digits.starts_with('-') ? -FarAway : FarAway;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t sign = mantissa.starts_with('-') ? 1 : 0;
    const std::int64_t wholeDigits
        = static_cast<std::int64_t>((point == StringRef::npos ? mantissa.size() : point) - sign);
    std::int64_t place = 0, lastNonZero = -1;
    for (const char digit : mantissa.substr(sign)) {
        if (digit == '.')
            continue;
        if (digit != '0')
            lastNonZero = place;
        ++place;
    }
    return lastNonZero >= wholeDigits + exponent;
}

Value parseNumber(StringRef text)
{
    const auto readWhole = [&](auto& number) {
        const auto result = std::from_chars(text.begin(), text.end(), number);
        return result.ec == std::errc() && result.ptr == text.end();
    };

    if (std::int64_t integer = 0; readWhole(integer))
        return integer;
    // Beyond an Int64, where it would wrap round to a negative one: the number readers refuse it.
    if (std::uint64_t integer = 0; readWhole(integer))
        return Value::CreateUInt(integer);
    if (double real = 0; readWhole(real))
        return Value::CreateReal(real, writesFraction(text));
    const double magnitude = isTiny(text) ? 0 : std::numeric_limits<double>::infinity();
    return Value::CreateReal(text.starts_with('-') ? -magnitude : magnitude, writesFraction(text));
}

/// Builds the tree straight from the parser's events. Each member takes its place in its object when its key comes,
/// before its value is read, so that the tree lies in memory much in the order in which it is read and written: a walk
/// over a tree too large for the processor's cache would otherwise jump back and forth. Open containers wait on a
/// stack, and so do an array's elements until it ends; they then move into storage of the exact size.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    bool Null() { return put(nullptr); }
    bool Bool(bool value) { return put(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return put(parseNumber({text, length})); }

    /// A text keeps every character, a 0 that it escapes as \u0000 included, as the writer writes it back.
    bool String(const char* text, rapidjson::SizeType length, bool) { return put(Zorlin::String(text, length)); }

    /// A repeated key keeps its last value.
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        Container& object = m_open.back();
        ValueMap& members = m_waiting[object.position].AsObject();
        // The hint saves the search when the keys come sorted, as they do in all that we wrote ourselves.
        object.member = &members.try_emplace(members.end(), Zorlin::String(text, length), nullptr)->second;
        return true;
    }

    bool StartArray() { return open(ValueArray()); }
    bool StartObject() { return open(ValueMap()); }

    bool EndArray(rapidjson::SizeType count)
    {
        ValueArray elements(std::move_iterator(m_waiting.end() - count), std::move_iterator(m_waiting.end()));
        m_waiting.erase(m_waiting.end() - count, m_waiting.end());
        m_waiting.back() = std::move(elements);
        return close();
    }

    bool EndObject(rapidjson::SizeType) { return close(); }

    Value TakeRoot() { return std::move(m_root); }

    /// Whether the parse was ended for nesting deeper than the limit.
    bool IsTooDeep() const { return m_open.size() == Value::MaxNestingDepth; }

private:
    /// A container that is being read: its place on the stack, and for an object the member whose key came last.
    struct Container {
        std::size_t position;
        Value* member = nullptr;
    };

    /// Into the member whose key came last, after the other elements of the open array, or as the root.
    template <typename Content>
    bool put(Content&& content)
    {
        if (m_open.empty())
            m_root = Value(std::forward<Content>(content));
        else if (Value* const member = std::exchange(m_open.back().member, nullptr))
            *member = Value(std::forward<Content>(content));
        else
            m_waiting.emplace_back(std::forward<Content>(content));
        return true;
    }

    template <typename Content>
    bool open(Content&& container)
    {
        if (m_open.size() == Value::MaxNestingDepth)
            return false;
        m_open.push_back({m_waiting.size()});
        m_waiting.emplace_back(std::forward<Content>(container));
        return true;
    }

    /// A finished element of an array already waits in its place.
    bool close()
    {
        m_open.pop_back();
        if (!m_open.empty() && !m_open.back().member)
            return true;
        Value finished = std::move(m_waiting.back());
        m_waiting.pop_back();
        return put(std::move(finished));
    }

    Value m_root;
    ValueArray m_waiting;
    std::vector<Container> m_open;
};

/// Checks a text as TreeBuilder reads it, building nothing, and notes where the members of the root object's member
/// `key` lie when it is an object: the last such member of the root, as a repeated key keeps its last value.
class MemberSkimmer : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberSkimmer> {
public:
    MemberSkimmer(const rapidjson::MemoryStream& input, StringRef text, StringRef key, JsonMemberPlaces& places)
        : m_input(input)
        , m_text(text)
        , m_key(key)
        , m_places(places)
    {
    }

    bool Null() { return scalar(); }
    bool Bool(bool) { return scalar(); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar(); }
    bool String(const char*, rapidjson::SizeType, bool) { return scalar(); }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        if (m_depth == 1) {
            m_isKeyOfMembers = StringRef(text, length) == m_key;
        } else if (m_depth == 2 && m_isInMembers) {
            m_memberKey.assign(text, length);
            m_memberStart = m_input.Tell();
            // Past the key's colon and the blanks around it.
            while (m_memberStart < m_text.size() && (m_text[m_memberStart] == ':' || isBlank(m_text[m_memberStart])))
                ++m_memberStart;
        }
        return true;
    }
    bool StartArray()
    {
        if (m_depth == 1 && m_isKeyOfMembers)
            m_places.clear(); // As for a scalar.
        return open();
    }
    bool StartObject()
    {
        if (m_depth == 1 && m_isKeyOfMembers) {
            m_isInMembers = true;
            m_places.clear();
            m_leftOut.emplace_back(m_input.Tell() - 1, 0);
        }
        return open();
    }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool EndObject(rapidjson::SizeType)
    {
        if (m_depth == 2 && m_isInMembers) {
            m_isInMembers = false;
            m_leftOut.back().second = m_input.Tell();
        }
        return close();
    }

    /// Whether the parse was ended for nesting deeper than the limit.
    bool IsTooDeep() const { return m_depth == Value::MaxNestingDepth; }
    /// The places of the objects whose members were left out.
    const std::vector<std::pair<std::size_t, std::size_t>>& GetLeftOut() const { return m_leftOut; }

private:
    static bool isBlank(char character)
    {
        return character == ' ' || character == '\t' || character == '\n' || character == '\r';
    }
    bool scalar()
    {
        if (m_depth == 1 && m_isKeyOfMembers)
            m_places.clear(); // The root's member is no object, and the reader refuses it.
        else if (m_depth == 2 && m_isInMembers)
            m_places.insert_or_assign(m_memberKey, std::pair(m_memberStart, m_input.Tell()));
        return true;
    }
    bool open()
    {
        if (m_depth == Value::MaxNestingDepth)
            return false;
        ++m_depth;
        return true;
    }
    bool close()
    {
        --m_depth;
        if (m_depth == 2 && m_isInMembers)
            m_places.insert_or_assign(m_memberKey, std::pair(m_memberStart, m_input.Tell()));
        return true;
    }

    const rapidjson::MemoryStream& m_input;
    StringRef m_text;
    StringRef m_key;
    JsonMemberPlaces& m_places;
    int m_depth = 0;
    bool m_isKeyOfMembers = false;
    bool m_isInMembers = false;
    Zorlin::String m_memberKey;
    std::size_t m_memberStart = 0;
    std::vector<std::pair<std::size_t, std::size_t>> m_leftOut;
};

/// Parses with one of the handlers above. The numbers are converted by them because RapidJSON 1.1 reads outside its
/// tables for some extreme exponents.
template <typename Handler>
bool parseWith(StringRef text, rapidjson::MemoryStream& input, Handler& handler, ParseResult& result)
{
    if (text.starts_with(Utf8ByteOrderMark))
        input.src_ += Utf8ByteOrderMark.size();
    auto outcome = rapidjson::Reader().Parse<rapidjson::kParseNumbersAsStringsFlag>(input, handler);

    // The parser takes a 0 byte for the end of the text.
    if (!outcome.IsError() && input.Tell() != text.size())
        outcome.Set(rapidjson::kParseErrorDocumentRootNotSingular, input.Tell());

    result.success = !outcome.IsError();
    if (result.success)
        return true;
    // The parser would only say that the handler stopped it.
    const bool isTooDeep = outcome.Code() == rapidjson::kParseErrorTermination && handler.IsTooDeep();
    result.message = String::Format("[Offset:{}] {}", outcome.Offset(),
        isTooDeep ? String::Format("The text nests deeper than {} levels.", Value::MaxNestingDepth)
                  : String(rapidjson::GetParseError_En(outcome.Code())));
    return false;
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// RapidJSON's layout around the nearest shortest digits. Version 1.1 misses the last one: 0.3f would end in 898.
void writeDouble(JsonWriter& writer, double number)
{
    constexpr int AllDecimalPlaces = 324;
    std::array<char, 32> scientific;
    const char* const end
        = std::to_chars(scientific.begin(), scientific.end(), std::abs(number), std::chars_format::scientific).ptr;
    const char* const exponentMark = std::find(scientific.cbegin(), end, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), end, exponent);

    std::array<char, 32> text{'-'};
    char* const digits = text.data() + (std::signbit(number) ? 1 : 0);
    const int count = static_cast<int>(std::remove_copy(scientific.cbegin(), exponentMark, digits, '.') - digits);
    const char* const textEnd = rapidjson::internal::Prettify(digits, count, exponent + 1 - count, AllDecimalPlaces);
    writer.RawValue(text.data(), textEnd - text.data(), rapidjson::kNumberType);
}

void writeFloat(JsonWriter& writer, float number)
{
    // JSON has no infinity, but this lies beyond the range of a float and so reads back as one.
    constexpr double BeyondFloatRange = 1e39;
    if (std::isinf(number))
        writeDouble(writer, std::copysign(BeyondFloatRange, number));
    else
        writeDouble(writer, std::isnan(number) ? 0 : number);
}

void writeText(JsonWriter& writer, const String& text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeValue(JsonWriter& writer, const Value& value)
{
    switch (value.GetKind()) {
    case ValueKind::Null:
        writer.Null();
        break;
    case ValueKind::Bool:
        writer.Bool(value.ToBool());
        break;
    case ValueKind::Int:
        writer.Int64(value.ToInt64());
        break;
    case ValueKind::UInt:
        writer.Uint64(value.ToUInt64());
        break;
    case ValueKind::Float:
        writeFloat(writer, value.ToFloat());
        break;
    case ValueKind::String:
        writeText(writer, value.AsString());
        break;
    case ValueKind::Array:
        writer.StartArray();
        for (const Value& element : value.AsArray())
            writeValue(writer, element);
        writer.EndArray();
        break;
    case ValueKind::Object:
        writer.StartObject();
        for (const auto& [key, member] : value.AsObject()) {
            writeText(writer, key);
            writeValue(writer, member);
        }
        writer.EndObject();
        break;
    }
}

}

Value Value::ParseJson(StringRef text, ParseResult& result)
{
    rapidjson::MemoryStream input(text.data(), text.size());
    TreeBuilder builder;
    return parseWith(text, input, builder, result) ? builder.TakeRoot() : nullptr;
}

Value Value::ParseJsonLeavingOut(StringRef text, StringRef key, JsonMemberPlaces& places, ParseResult& result)
{
    places.clear();
    rapidjson::MemoryStream input(text.data(), text.size());
    MemberSkimmer skimmer(input, text, key, places);
    if (!parseWith(text, input, skimmer, result)) {
        places.clear();
        return nullptr;
    }
    // The rest of the document, with each object of members left out written empty.
    Zorlin::String rest;
    std::size_t from = 0;
    for (const auto& [start, end] : skimmer.GetLeftOut()) {
        rest.append(text.substr(from, start - from)).append("{}");
        from = end;
    }
    rest.append(text.substr(from));
    return ParseJson(rest, result);
}

String Value::ToJsonString() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writeValue(writer, *this);
    return {buffer.GetString(), buffer.GetSize()};
}

}
