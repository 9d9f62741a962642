#include "ZorlinCore/Serialization/BoxTraits.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cmath>

namespace Zorlin::Serialization {

using Property::Value;

namespace {

void requireKind(bool isOfKind, StringRef kind)
{
    if (!isOfKind)
        throw InvalidOperationException("initialize Value is not " + kind);
}

// 2^63, the first whole number beyond a 64-bit integer; a float holds it exactly.
constexpr float WholeNumberLimit = 9223372036854775808.0f;

}

std::int64_t ReadWholeNumber(const Value& value)
{
    if (value.IsInt())
        return value.ToInt64();
    if (!IsStoredNumber(value))
        throw InvalidFormatException("value is not number");
    // An unsigned number is one from 2^63 on. A real of -2^63 itself is refused with those below, which a float cannot
    // tell from it; it costs nothing that the program writes, since it writes whole numbers as integers.
    const float real = value.IsFloat() ? value.ToFloat() : WholeNumberLimit;
    // Judged as the file writes it, not by its float: 2.9999999 is no whole number, though its float is 3.
    if (!(value.IsWholeNumber() && real > -WholeNumberLimit && real < WholeNumberLimit)) {
        // Named as the file writes it: the float of 1.00000001 would say 1.0.
        const String written = value.IsFloat() ? String::Format("{}", value.ToWrittenNumber()) : value.ToJsonString();
        throw InvalidFormatException(
            String::Format("Value format is incorrect: {} is no whole number of 64 bits", written));
    }
    return static_cast<std::int64_t>(real);
}

float ReadRealNumber(const Value& value)
{
    if (value.GetKind() == Property::ValueKind::UInt)
        return static_cast<float>(value.ToUInt64());
    if (!value.IsNumber())
        throw InvalidFormatException("value is not number");
    return value.ToFloat();
}

bool IsStoredNumber(const Value& value)
{
    return value.IsNumber() || value.GetKind() == Property::ValueKind::UInt;
}

const Value& ListBoxTraits::Find(const Value& entry)
{
    if (const Value* value = entry.FindMember(Key))
        return *value;
    throw InvalidFormatException("Value format is incorrect: val has not \"arr\"");
}

const Value& BoxTraits<Value>::Find(const Value& entry)
{
    if (const Value* value = entry.FindMember(Key))
        return *value;
    throw InvalidFormatException("Value format is incorrect: this Value donesn't have \"val\"");
}

bool BoxTraits<bool>::Read(const Value& value)
{
    requireKind(value.IsBool(), "number");
    return value.ToBool();
}

float BoxTraits<float>::Read(const Value& value)
{
    requireKind(IsStoredNumber(value), "number");
    return ReadRealNumber(value);
}

std::int64_t BoxTraits<std::int64_t>::Read(const Value& value)
{
    requireKind(IsStoredNumber(value), "number");
    return ReadWholeNumber(value);
}

String BoxTraits<String>::Read(const Value& value)
{
    requireKind(value.IsString(), "string");
    return value.AsString();
}

RectF BoxTraits<RectF>::Read(const Value& value)
{
    try {
        return value.ToRectF();
    } catch (const InvalidFormatException&) {
        throw InvalidOperationException("initialize Value is not Rect");
    }
}

}
