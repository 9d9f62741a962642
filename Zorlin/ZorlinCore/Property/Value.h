#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <type_traits>
#include <vector>

namespace Zorlin {
template <typename>
struct BasicVector2;
template <typename>
struct BasicSize;
template <typename>
struct BasicRectangle;
struct Color;
class Path;
}

namespace Zorlin::Property {

class Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<String, Value, std::less<>>;

enum class ValueKind : std::uint8_t { Null, Bool, Int, Float, UInt, String, Array, Object };

/// The outcome of reading JSON or TOML text.
struct ParseResult {
    bool success = true;
    String message;
};

/// Where each member of an object lies in a JSON text: its first byte and the byte after its last.
using JsonMemberPlaces = std::map<String, std::pair<std::size_t, std::size_t>, std::less<>>;

/// A tree of nulls, booleans, numbers, texts, arrays and objects. Copies are deep, and members are sorted by key.
/// Reading a value as a kind that it is not throws InvalidFormatException; using it as a container that it is not
/// throws InvalidOperationException.
class Value {
public:
    template <typename ValueType>
    class BasicIterator;
    using Iterator = BasicIterator<Value>;
    using ConstIterator = BasicIterator<const Value>;

    /// What iteration yields: `for (auto [key, value] : object)`. The key of an array's element is empty.
    template <typename ValueType>
    struct BasicMember {
        StringRef key;
        ValueType* value;
    };
    using Member = BasicMember<Value>;
    using ConstMember = BasicMember<const Value>;

    static const Value Null;
    static const Value True;
    static const Value False;

    /// An empty object, not null.
    Value();
    constexpr Value(std::nullptr_t)
        : m_kind(ValueKind::Null)
        , m_integer(0)
    {
    }
    constexpr Value(std::same_as<bool> auto boolean)
        : m_kind(ValueKind::Bool)
        , m_integer(boolean)
    {
    }

    /// Every integer type gives the kind Int, which the number readers accept; see also CreateUInt.
    template <std::integral Integer>
    Value(Integer integer) requires(!std::same_as<Integer, bool>)
        : m_kind(ValueKind::Int)
        , m_integer(static_cast<std::int64_t>(integer))
    {
    }

    /// Floats are stored with 32 bits. Whether the number is whole is kept beside it: the float nearest to 2.9999999
    /// is 3, which is no reason to take it for a whole number.
    Value(std::floating_point auto number)
        : m_kind(ValueKind::Float)
        , m_isExactWhole(isExactWhole(number))
        , m_real{static_cast<float>(number), static_cast<double>(number)}
    {
    }

    template <TextLike Text>
    Value(Text&& text)
        : m_kind(ValueKind::String)
        , m_text(std::forward<Text>(text))
    {
    }

    Value(ValueArray elements);
    Value(ValueMap members);

    /// Arrays of floats in the order of the fields.
    Value(const BasicVector2<float>& vector);
    Value(const BasicSize<float>& size);
    Value(const BasicRectangle<float>& rectangle);
    Value(const Color& color);

    Value(const List<float>& numbers);
    Value(const List<String>& texts);
    Value(const List<Path>& paths);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    /// The source may be a part of this value.
    Value& operator=(Value other) noexcept;

    /// For example `CreateObject({{"name", "a"}, {"size", CreateArray({4, 3})}})`.
    static Value CreateArray(std::initializer_list<Value> elements = {});
    static Value CreateObject(std::initializer_list<std::pair<const String, Value>> members = {});

    /// A real as a text writes it: `hasFraction` is what the text says, which its nearest double may have lost.
    static Value CreateReal(double number, bool hasFraction);

    /// The kind UInt: written as an unsigned number, and refused by the number readers. JSON gives it to a whole
    /// number from 2^63 on, beyond an Int64.
    static Value CreateUInt(std::uint64_t number);

    ValueKind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == ValueKind::Null; }
    bool IsBool() const { return m_kind == ValueKind::Bool; }
    bool IsInt() const { return m_kind == ValueKind::Int; }
    bool IsFloat() const { return m_kind == ValueKind::Float; }
    bool IsNumber() const { return IsInt() || IsFloat(); }
    /// Whether the number is whole: an integer, or a real whose float is exactly the whole number that its text or
    /// the number that it was made from gives, which is never so for a fraction that the float rounded away. False
    /// for what is no number.
    bool IsWholeNumber() const;
    bool IsString() const { return m_kind == ValueKind::String; }
    bool IsArray() const { return m_kind == ValueKind::Array; }
    bool IsObject() const { return m_kind == ValueKind::Object; }

    /// Null reads as false, 0 or the empty text. ToInt64 takes booleans and truncates floats; ToFloat takes integers.
    bool ToBool() const;
    std::int64_t ToInt64() const;
    float ToFloat() const;
    /// Of a Float, the number before it was rounded to a float, which a message shows as the file wrote it (within
    /// the 17 digits of a double); of any other number, what ToFloat reads.
    double ToWrittenNumber() const;
    const String& AsString() const;

    /// A UInt, or the bits of what ToInt64 reads.
    std::uint64_t ToUInt64() const;

    BasicVector2<float> ToVector2() const;
    BasicSize<float> ToSizeF() const;
    BasicRectangle<float> ToRectF() const;

    /// Three numbers give an opaque colour; an array of any length but three or four gives the all-zero one.
    Color ToColor() const;

    /// The containers themselves: `for (const Value& element : value.AsArray())`.
    const ValueArray& AsArray() const;
    ValueArray& AsArray();
    const ValueMap& AsObject() const;
    ValueMap& AsObject();

    /// The number of elements or members.
    std::size_t Size() const;

    /// Makes an array hold `count` nulls: the old elements are lost.
    bool Resize(std::size_t count);

    /// Adds an element to an array and answers it.
    Value& Append(Value element);

    /// An array's element. Past the end, or on another kind, a null that belongs to no tree.
    const Value& operator[](std::integral auto index) const { return elementAt(static_cast<std::size_t>(index)); }
    Value& operator[](std::integral auto index) { return elementAt(static_cast<std::size_t>(index)); }

    bool HasMember(StringRef key) const;
    bool RemoveMember(StringRef key);

    /// The member, or nullptr when it is missing or this is not an object. Neither throws nor warns.
    const Value* FindMember(StringRef key) const;

    /// The member, or Null when it is missing. On another kind the operator throws, while GetMember only warns.
    const Value& operator[](StringRef key) const;
    const Value& GetMember(StringRef key) const;

    /// The member, INSERTED as an empty object when it is missing: read through a const Value.
    /// On another kind these warn and answer a null that belongs to no tree.
    Value& operator[](StringRef key) { return GetMember(key); }
    Value& GetMember(StringRef key);

    /// The member, or the default when it is missing. On another kind these warn and answer the default.
    bool GetBool(StringRef key, bool defaultValue) const;
    std::int64_t GetInt(StringRef key, std::int64_t defaultValue) const;
    float GetFloat(StringRef key, float defaultValue) const;
    BasicRectangle<float> GetRect(StringRef key, const BasicRectangle<float>& defaultValue) const;
    BasicVector2<float> GetVector2(StringRef key, const BasicVector2<float>& defaultValue) const;
    String GetString(StringRef key, StringRef defaultValue) const;

    /// The same, but a missing member is inserted with the default.
    bool GetBool(StringRef key);
    float GetFloat(StringRef key, float defaultValue);
    String GetString(StringRef key, StringRef defaultValue);

    Iterator begin();
    Iterator end();
    ConstIterator begin() const;
    ConstIterator end() const;

    bool operator==(const Value& other) const;

    /// Bad text gives null and a failed result, never an exception. So does nesting deeper than MaxNestingDepth.
    static Value ParseJson(StringRef text, ParseResult& result);
    static Value ParseToml(StringRef text, ParseResult& result);
    static constexpr int MaxNestingDepth = 512;

    /// The same, but the members of the root object's member `key`, an object, are left out of the tree, which holds
    /// it empty: `places` tells where each lies in the text instead, to be parsed alone, so that a document of many
    /// large members is never held as one tree. What ParseJson refuses is refused so, with the same message.
    static Value ParseJsonLeavingOut(StringRef text, StringRef key, JsonMemberPlaces& places, ParseResult& result);

    /// The same, but bad text throws InvalidFormatException with the parser's message.
    static Value ParseJson(StringRef text);
    static Value ParseToml(StringRef text);

    /// Compact JSON. An infinite float is written as a number that reads back as infinite, and NaN as 0.0.
    String ToJsonString() const;

    /// The TOML text of an object. Nulls are left out, also from arrays.
    String ToTomlString() const;

private:
    const Value& elementAt(std::size_t index) const;
    Value& elementAt(std::size_t index);
    void requireContainer() const;

    /// A finite whole number within 2^53, where every whole number is a double, that the float holds as it is.
    static bool isExactWhole(double number);

    template <typename Source>
    void constructFrom(Source&& source);
    void destroy() noexcept;

    ValueKind m_kind;
    bool m_isExactWhole = false; ///< Of a Float: what IsWholeNumber says.
    struct Real {
        float Nearest; ///< What ToFloat reads.
        double Written; ///< What ToWrittenNumber reads.
    };
    union {
        std::int64_t m_integer; ///< Also holds Bool and the bits of UInt.
        Real m_real;
        String m_text;
        ValueArray m_elements;
        ValueMap m_members;
    };
};

template <typename ValueType>
class Value::BasicIterator {
public:
    using MapIterator = std::conditional_t<std::is_const_v<ValueType>, ValueMap::const_iterator, ValueMap::iterator>;

    explicit BasicIterator(ValueType* element)
        : m_element(element)
    {
    }
    explicit BasicIterator(MapIterator member)
        : m_member(member)
    {
    }

    BasicMember<ValueType> operator*() const
    {
        if (m_element)
            return {{}, m_element};
        return {m_member->first, &m_member->second};
    }

    BasicIterator& operator++()
    {
        if (m_element)
            ++m_element;
        else
            ++m_member;
        return *this;
    }

    bool operator==(const BasicIterator&) const = default;

private:
    ValueType* m_element = nullptr;
    MapIterator m_member{};
};

/// Writes the JSON text.
std::ostream& operator<<(std::ostream& stream, const Value& value);

/// Lets test tools show the JSON text instead of iterating.
inline void PrintTo(const Value& value, std::ostream* stream)
{
    *stream << value;
}

}
