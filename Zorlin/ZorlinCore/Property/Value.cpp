/*
 * Holds one node of a property tree as a tagged union: m_kind says which storage is live, and
 * constructFrom and destroy keep tag and storage in step. Conversions such as ToFloat or AsString
 * check the kind and throw on a mismatch. The keyed getters look a member up and fall back to a
 * default, with a warning when the value is no object. Their non-const forms also insert the
 * member they miss, so reading through them can change the tree.
 */
#include "ZorlinCore/Property/Value.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/Graphics/Geometry.h"

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

namespace Zorlin::Property {

namespace {

/// What a misplaced non-const access answers: writing to it changes no tree.
Value& getScratchNull()
{
    // One per thread, so threads do not share writes. It is reset at each call, which also clears
    // what an earlier caller wrote through its reference.
    thread_local Value scratch;
    scratch = nullptr;
    return scratch;
}

// The default argument is evaluated at the call site, so the log names the caller's line.
// findOrWarn passes its own `line` on for the same reason; otherwise each warning would point into
// findOrWarn.
bool isObjectOrWarn(const Value& value, StringRef operation, int line = __builtin_LINE())
{
    if (!value.IsObject())
        Logger::LogMessage(LogLevel::Warning, "このValueはオブジェクト型ではありません", operation, __FILE__, line);
    return value.IsObject();
}

const Value* findOrWarn(const Value& object, StringRef key, StringRef operation, int line = __builtin_LINE())
{
    return isObjectOrWarn(object, operation, line) ? object.FindMember(key) : nullptr;
}

// A member that is already there wins and `initial` is dropped. The lower bound doubles as the
// insertion hint, which saves a second search.
Value& findOrInsert(ValueMap& members, StringRef key, Value initial)
{
    const auto position = members.lower_bound(key);
    if (position != members.end() && position->first == key)
        return position->second;
    return members.emplace_hint(position, key, std::move(initial))->second;
}

template <std::size_t Count>
std::array<float, Count> readFloats(const Value& value, StringRef failure)
{
    // IsArray() must come first, since Size() throws a different exception for a value that is no
    // container.
    if (!value.IsArray() || value.Size() != Count)
        throw InvalidFormatException(failure);
    std::array<float, Count> numbers{};
    std::ranges::transform(value.AsArray(), numbers.begin(), &Value::ToFloat);
    return numbers;
}

std::int64_t truncateSaturating(float number)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(number))
        return 0;
    // The largest int64 rounds up to 2^63 as a float, so `>=` catches every number that the cast
    // below could not hold, for which the cast is undefined. For example, 1e19 gives the maximum
    // and -1e19 the minimum.
    if (std::abs(number) >= static_cast<float>(Limits::max()))
        return number > 0 ? Limits::max() : Limits::min();
    return static_cast<std::int64_t>(number);
}

Value parseOrThrow(Value (*parse)(StringRef, ParseResult&), StringRef text)
{
    ParseResult result;
    Value value = parse(text, result);
    if (!result.success)
        throw InvalidFormatException(result.message);
    return value;
}

}

constinit const Value Value::Null = nullptr;
constinit const Value Value::True = true;
constinit const Value Value::False = false;

// A default value is an empty object, not null; the non-const GetMember relies on this.
Value::Value()
    : m_kind(ValueKind::Object)
    , m_members()
{
}

Value::Value(ValueArray elements)
    : m_kind(ValueKind::Array)
    , m_elements(std::move(elements))
{
}

Value::Value(ValueMap members)
    : m_kind(ValueKind::Object)
    , m_members(std::move(members))
{
}

Value::Value(const BasicVector2<float>& vector)
    : Value(CreateArray({vector.x, vector.y}))
{
}

Value::Value(const BasicSize<float>& size)
    : Value(CreateArray({size.width, size.height}))
{
}

Value::Value(const BasicRectangle<float>& rectangle)
    : Value(CreateArray({rectangle.x, rectangle.y, rectangle.width, rectangle.height}))
{
}

Value::Value(const Color& color)
    : Value(CreateArray({color.r, color.g, color.b, color.a}))
{
}

Value::Value(const List<float>& numbers)
    : Value(ValueArray(numbers.begin(), numbers.end()))
{
}

Value::Value(const List<String>& texts)
    : Value(ValueArray(texts.begin(), texts.end()))
{
}

Value::Value(const List<Path>& paths)
    : Value(ValueArray())
{
    for (const Path& path : paths)
        Append(path.ToString());
}

// Expects that no storage is live yet, as in a constructor or after destroy(). An lvalue source is
// copied and an rvalue moved from. A moved-from source keeps its kind, so its own destructor still
// destroys the emptied string, array or map.
template <typename Source>
void Value::constructFrom(Source&& source)
{
    m_kind = source.m_kind;
    m_isExactWhole = source.m_isExactWhole;
    switch (m_kind) {
    case ValueKind::Float:
        m_real = source.m_real;
        break;
    case ValueKind::String:
        std::construct_at(&m_text, std::forward<Source>(source).m_text);
        break;
    case ValueKind::Array:
        std::construct_at(&m_elements, std::forward<Source>(source).m_elements);
        break;
    case ValueKind::Object:
        std::construct_at(&m_members, std::forward<Source>(source).m_members);
        break;
    default:
        m_integer = source.m_integer;
    }
}

// Leaves m_kind as it was, so the value must be rebuilt with constructFrom or reach the end of its
// life next; a second call would destroy the same member twice.
void Value::destroy() noexcept
{
    if (IsString())
        std::destroy_at(&m_text);
    else if (IsArray())
        std::destroy_at(&m_elements);
    else if (IsObject())
        std::destroy_at(&m_members);
}

Value::Value(const Value& other)
{
    constructFrom(other);
}

Value::Value(Value&& other) noexcept
{
    constructFrom(std::move(other));
}

Value::~Value()
{
    destroy();
}

// The parameter is a complete value before destroy() runs. That lets a value be assigned to itself
// or replaced by one of its own descendants, and a copy that throws leaves the target untouched.
Value& Value::operator=(Value other) noexcept
{
    destroy();
    constructFrom(std::move(other));
    return *this;
}

Value Value::CreateArray(std::initializer_list<Value> elements)
{
    return ValueArray(elements);
}

Value Value::CreateObject(std::initializer_list<std::pair<const String, Value>> members)
{
    return ValueMap(members);
}

// A number written with a fraction does not count as whole, even if the fraction is zero: 3 with
// hasFraction false is marked whole, 3 with hasFraction true is not.
Value Value::CreateReal(double number, bool hasFraction)
{
    Value value = number;
    value.m_isExactWhole = !hasFraction && isExactWhole(number);
    return value;
}

bool Value::isExactWhole(double number)
{
    constexpr double ExactDoubles = 9007199254740992.0; // 2^53
    // The number must also survive the trip through float: 16777216 does, but 16777217 comes back
    // as 16777216 and fails. NaN fails the first test and infinity the second, so the narrowing
    // cast only sees numbers in range.
    return std::trunc(number) == number && std::abs(number) <= ExactDoubles
        && static_cast<double>(static_cast<float>(number)) == number;
}

bool Value::IsWholeNumber() const
{
    return IsInt() || m_kind == ValueKind::UInt || (IsFloat() && m_isExactWhole);
}

Value Value::CreateUInt(std::uint64_t number)
{
    Value value = number;
    value.m_kind = ValueKind::UInt;
    return value;
}

bool Value::ToBool() const
{
    if (!IsBool() && !IsNull())
        throw InvalidFormatException("value is not bool");
    return m_integer != 0;
}

// Floats lose their fraction toward zero, so -2.7 gives -2; NaN gives 0 and numbers out of range
// saturate. Bool and null are read as integers.
std::int64_t Value::ToInt64() const
{
    if (IsFloat())
        return truncateSaturating(m_real.Nearest);
    if (!IsInt() && !IsBool() && !IsNull())
        throw InvalidFormatException("value is not number");
    return m_integer;
}

std::uint64_t Value::ToUInt64() const
{
    // The unsigned kind bypasses ToInt64 and its checks. A negative result of ToInt64 wraps, so -1
    // becomes 2^64 - 1.
    return static_cast<std::uint64_t>(m_kind == ValueKind::UInt ? m_integer : ToInt64());
}

float Value::ToFloat() const
{
    if (IsFloat())
        return m_real.Nearest;
    // Stricter than ToInt64: a bool throws here.
    if (!IsInt() && !IsNull())
        throw InvalidFormatException("value is not number");
    return static_cast<float>(m_integer);
}

double Value::ToWrittenNumber() const
{
    // Floats keep two forms, and this returns Written where ToFloat returns Nearest. Other kinds
    // go through ToFloat and throw as it does.
    return IsFloat() ? m_real.Written : ToFloat();
}

const String& Value::AsString() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const String Empty;
    if (IsNull())
        return Empty;
    if (!IsString())
        throw InvalidFormatException("value is not string");
    return m_text;
}

BasicVector2<float> Value::ToVector2() const
{
    const auto [x, y] = readFloats<2>(*this, "can't read as Vector2");
    return {x, y};
}

BasicSize<float> Value::ToSizeF() const
{
    const auto [width, height] = readFloats<2>(*this, "can't read as SizeF");
    return {width, height};
}

BasicRectangle<float> Value::ToRectF() const
{
    const auto [x, y, width, height] = readFloats<4>(*this, "can't read as RectF");
    return {x, y, width, height};
}

Color Value::ToColor() const
{
    if (!IsArray())
        throw InvalidFormatException("can't read as Color");
    // An array of the wrong length gives all zeros instead of throwing, unlike the vector and
    // rectangle readers. Three elements get an alpha of 1.
    if (Size() != 3 && Size() != 4)
        return {0, 0, 0, 0};
    const float alpha = Size() == 4 ? m_elements[3].ToFloat() : 1;
    return {m_elements[0].ToFloat(), m_elements[1].ToFloat(), m_elements[2].ToFloat(), alpha};
}

const ValueArray& Value::AsArray() const
{
    if (!IsArray())
        throw InvalidOperationException("value is not array");
    return m_elements;
}

ValueArray& Value::AsArray()
{
    // std::as_const picks the const overload; without it this function would call itself forever.
    // Casting the const away is allowed because this object is not const.
    return const_cast<ValueArray&>(std::as_const(*this).AsArray());
}

const ValueMap& Value::AsObject() const
{
    if (!IsObject())
        throw InvalidOperationException("value is not ObjectType");
    return m_members;
}

ValueMap& Value::AsObject()
{
    return const_cast<ValueMap&>(std::as_const(*this).AsObject());
}

std::size_t Value::Size() const
{
    if (!IsArray() && !IsObject())
        throw InvalidOperationException("value is not Array or Object");
    return IsArray() ? m_elements.size() : m_members.size();
}

bool Value::Resize(std::size_t count)
{
    // assign replaces the old elements too: [1, 2] resized to 3 holds three nulls.
    AsArray().assign(count, Null);
    return true;
}

Value& Value::Append(Value element)
{
    return AsArray().emplace_back(std::move(element));
}

const Value& Value::elementAt(std::size_t index) const
{
    return IsArray() && index < m_elements.size() ? m_elements[index] : Null;
}

Value& Value::elementAt(std::size_t index)
{
    // The shared Null is constant, so a bad index gets the scratch value here, and what is written
    // to it never reaches the array.
    return IsArray() && index < m_elements.size() ? m_elements[index] : getScratchNull();
}

bool Value::HasMember(StringRef key) const
{
    return AsObject().contains(key);
}

bool Value::RemoveMember(StringRef key)
{
    return AsObject().erase(key) > 0;
}

// The quiet lookup: no warning and no exception for a value that is no object, where HasMember
// throws.
const Value* Value::FindMember(StringRef key) const
{
    if (!IsObject())
        return nullptr;
    const auto found = m_members.find(key);
    return found == m_members.end() ? nullptr : &found->second;
}

// Throws for a value that is no object, while a missing key gives Null and inserts nothing.
const Value& Value::operator[](StringRef key) const
{
    const auto found = AsObject().find(key);
    return found == m_members.end() ? Null : found->second;
}

const Value& Value::GetMember(StringRef key) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? *member : Null;
}

// A missing member is inserted as an empty object, so calls can be chained: asking an empty object
// for "a" and the result for "b" leaves {"a": {"b": {}}}.
Value& Value::GetMember(StringRef key)
{
    return isObjectOrWarn(*this, __func__) ? findOrInsert(m_members, key, Value()) : getScratchNull();
}

// The default covers a missing key and a value that is no object. A member of the wrong kind still
// throws from ToBool, and a null member is converted instead of giving the default.
bool Value::GetBool(StringRef key, bool defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->ToBool() : defaultValue;
}

std::int64_t Value::GetInt(StringRef key, std::int64_t defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->ToInt64() : defaultValue;
}

float Value::GetFloat(StringRef key, float defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->ToFloat() : defaultValue;
}

BasicRectangle<float> Value::GetRect(StringRef key, const BasicRectangle<float>& defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->ToRectF() : defaultValue;
}

BasicVector2<float> Value::GetVector2(StringRef key, const BasicVector2<float>& defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->ToVector2() : defaultValue;
}

String Value::GetString(StringRef key, StringRef defaultValue) const
{
    const Value* member = findOrWarn(*this, key, __func__);
    return member ? member->AsString() : String(defaultValue);
}

bool Value::GetBool(StringRef key)
{
    return isObjectOrWarn(*this, __func__) && findOrInsert(m_members, key, false).ToBool();
}

// The default is stored on the first miss, so a later call with another default returns the stored
// number.
float Value::GetFloat(StringRef key, float defaultValue)
{
    return isObjectOrWarn(*this, __func__) ? findOrInsert(m_members, key, defaultValue).ToFloat() : defaultValue;
}

String Value::GetString(StringRef key, StringRef defaultValue)
{
    if (!isObjectOrWarn(*this, __func__))
        return defaultValue;
    return findOrInsert(m_members, key, defaultValue).AsString();
}

// Without this check, begin() and end() would take a scalar for an object and read m_members while
// it is not live.
void Value::requireContainer() const
{
    if (!IsArray() && !IsObject())
        ZORLIN_THROW(InvalidOperationException("this Value is not Object or Array"));
}

Value::Iterator Value::begin()
{
    requireContainer();
    // Array iterators start from a plain pointer to the elements, so an Append that reallocates
    // invalidates them.
    return IsArray() ? Iterator(m_elements.data()) : Iterator(m_members.begin());
}

Value::Iterator Value::end()
{
    requireContainer();
    return IsArray() ? Iterator(m_elements.data() + m_elements.size()) : Iterator(m_members.end());
}

Value::ConstIterator Value::begin() const
{
    requireContainer();
    return IsArray() ? ConstIterator(m_elements.data()) : ConstIterator(m_members.begin());
}

Value::ConstIterator Value::end() const
{
    requireContainer();
    return IsArray() ? ConstIterator(m_elements.data() + m_elements.size()) : ConstIterator(m_members.end());
}

bool Value::operator==(const Value& other) const
{
    // Kinds are not converted, so an integer 1 and a float 1 differ.
    if (m_kind != other.m_kind)
        return false;

    switch (m_kind) {
    case ValueKind::Float:
        // Only Nearest counts: floats whose Written numbers differ are equal if they round to the
        // same Nearest, and NaN equals nothing.
        return m_real.Nearest == other.m_real.Nearest;
    case ValueKind::String:
        return m_text == other.m_text;
    case ValueKind::Array:
        return m_elements == other.m_elements;
    case ValueKind::Object:
        return m_members == other.m_members;
    default:
        return m_integer == other.m_integer;
    }
}

Value Value::ParseJson(StringRef text)
{
    // The parameter type of parseOrThrow selects the overload that reports through a ParseResult,
    // not this one.
    return parseOrThrow(ParseJson, text);
}

Value Value::ParseToml(StringRef text)
{
    return parseOrThrow(ParseToml, text);
}

std::ostream& operator<<(std::ostream& stream, const Value& value)
{
    return stream << value.ToJsonString();
}

}
