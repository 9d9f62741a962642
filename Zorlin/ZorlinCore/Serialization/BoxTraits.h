#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Property/Value.h"

#include <cstdint>

namespace Zorlin::Serialization {

/// Specialised for each type that is stored as one plain value. A specialisation has the stored `TypeName`, the `Key`
/// of the value in an object's entry, `Find` to take the value from an entry, and `Read` and `Write` to convert it.
template <typename T>
struct BoxTraits;

/// The whole number that a stored number is: an integer, or a real that Property::Value::IsWholeNumber takes for one,
/// judged by what the text writes and not by its float (2.9999999 is no whole number, though its float is 3). Every
/// whole-number member and every object number is read through here, so that no stored number is cut to another one:
/// a fraction is no whole number, and neither is one from 2^63 on, which JSON gives as an unsigned integer up to
/// 2^64 - 1, as a real beyond that and as an infinity beyond a float. Throws InvalidFormatException for those, and for
/// a value that is no number at all.
std::int64_t ReadWholeNumber(const Property::Value& value);

/// The float nearest to a stored number, whole numbers from 2^63 on included, as every float member reads it. Throws
/// InvalidFormatException for a value that is no number. An infinity is returned as one; its member's range decides.
float ReadRealNumber(const Property::Value& value);

/// Whether the value is a number of any kind, ReadRealNumber's unsigned one included.
bool IsStoredNumber(const Property::Value& value);

template <typename T>
concept PlainValue = requires
{
    BoxTraits<T>::TypeName;
};

/// What the types share that Property::Value can hold as they are.
struct ScalarBoxTraits {
    static constexpr StringRef Key = "v";
    static const Property::Value& Find(const Property::Value& entry) { return entry[Key]; }
    static Property::Value Write(const auto& value) { return value; }
};

/// What all lists share.
struct ListBoxTraits {
    static constexpr StringRef Key = "arr";
    static const Property::Value& Find(const Property::Value& entry);
};

template <>
struct BoxTraits<bool> : ScalarBoxTraits {
    static constexpr StringRef TypeName = "Bool";
    static bool Read(const Property::Value& value);
};

template <>
struct BoxTraits<float> : ScalarBoxTraits {
    static constexpr StringRef TypeName = "Float";
    static float Read(const Property::Value& value);
};

template <>
struct BoxTraits<std::int64_t> : ScalarBoxTraits {
    static constexpr StringRef TypeName = "Int64";
    static std::int64_t Read(const Property::Value& value);
};

template <>
struct BoxTraits<String> : ScalarBoxTraits {
    static constexpr StringRef TypeName = "String";
    static String Read(const Property::Value& value);
};

template <>
struct BoxTraits<RectF> : ScalarBoxTraits {
    static constexpr StringRef TypeName = "Rect";
    static RectF Read(const Property::Value& value);
};

template <>
struct BoxTraits<Property::Value> {
    static constexpr StringRef TypeName = "Value";
    static constexpr StringRef Key = "val";
    static const Property::Value& Find(const Property::Value& entry);
    static Property::Value Read(const Property::Value& value) { return value; }
    static Property::Value Write(const Property::Value& value) { return value; }
};

}
