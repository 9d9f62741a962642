#include "ZorlinCore/Serialization/BoxTraits.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin::Serialization {

using Property::Value;

namespace {

void requireKind(bool isOfKind, StringRef kind)
{
    if (!isOfKind)
        throw InvalidOperationException("initialize Value is not " + kind);
}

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
    requireKind(value.IsNumber(), "number");
    return value.ToFloat();
}

std::int64_t BoxTraits<std::int64_t>::Read(const Value& value)
{
    requireKind(value.IsNumber(), "number");
    return value.ToInt64();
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
