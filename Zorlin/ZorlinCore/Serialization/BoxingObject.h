#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Serialization/BoxTraits.h"
#include "ZorlinCore/Serialization/ObjectSerializer.h"
#include "ZorlinCore/Serialization/SerializeContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace Zorlin::Serialization {

/// Lets a plain value, or a list of anything that can be stored, take part in an object graph.
template <typename T>
class BoxingObject final : public Serializable {
    using Traits = BoxTraits<T>;

public:
    static constexpr StringRef TypeName = Traits::TypeName;

    explicit BoxingObject(T content = {})
        : Content(std::move(content))
    {
    }

    StringRef GetTypeName() const override { return TypeName; }
    void WriteValue(Property::Value& entry, const List<std::int64_t>&) const override
    {
        entry[Traits::Key] = ToValue();
    }
    void ReadValue(const Property::Value& entry) override { Content = Traits::Read(Traits::Find(entry)); }
    Property::Value ToValue() const override { return Traits::Write(Content); }
    void ReadPlainValue(const Property::Value& value, DeserializeContext&) { Content = Traits::Read(value); }

    T Content;
};

/// The values that a stored number may take, both ends included.
template <typename T>
struct ValueRange {
    T Minimum;
    T Maximum;
    /// Whether an infinity stands for "without end" beside them, as a presentation's times may.
    bool HasEndless = false;
};

/// A stored number read into the range: one beyond it becomes its nearest end, as an input clamps what is typed into
/// it. An infinity, which is what a real beyond a float's range reads as, is no such number but damage unless the range
/// has it.
template <typename T>
requires std::is_arithmetic_v<T> T LimitToRange(T value, const ValueRange<T>& range)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isinf(value) && range.HasEndless)
            return value;
        if (!std::isfinite(value))
            throw InvalidFormatException("Value format is incorrect: number is not finite");
    }
    return std::clamp(value, range.Minimum, range.Maximum);
}

/// A stored rectangle read into the range number by number: each as LimitToRange reads it between the same numbers of
/// the ends.
inline RectF LimitToRange(const RectF& value, const ValueRange<RectF>& range)
{
    const auto limit = [](float number, float minimum, float maximum) {
        return LimitToRange(number, ValueRange<float>{minimum, maximum});
    };
    return {limit(value.x, range.Minimum.x, range.Maximum.x), limit(value.y, range.Minimum.y, range.Maximum.y),
        limit(value.width, range.Minimum.width, range.Maximum.width),
        limit(value.height, range.Minimum.height, range.Maximum.height)};
}

/// A stored member that a range can bound.
template <typename T>
concept Bounded = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, RectF>;

/// The choice of an enumeration that a stored number names. A number that names none of the range's choices is damage;
/// it is checked as stored, since the enumeration's own type may hold fewer numbers.
template <typename T>
requires std::is_enum_v<T> T ChoiceInRange(std::int64_t stored, const ValueRange<T>& range)
{
    using Number = std::underlying_type_t<T>;
    if (std::cmp_less(stored, static_cast<Number>(range.Minimum))
        || std::cmp_greater(stored, static_cast<Number>(range.Maximum)))
        throw InvalidFormatException(String::Format("Value format is incorrect: {} is no choice", stored));
    return static_cast<T>(stored);
}

/// For a member that travels in a box. An enumeration travels as its number. A number of a member that has a range is
/// read into it with LimitToRange.
template <typename Member>
class BoxSerializer final : public ObjectSerializerBase {
    using Boxed = std::conditional_t<std::is_enum_v<Member>, std::int64_t, Member>;
    using Box = BoxingObject<Boxed>;

public:
    static constexpr StringRef TypeName = Box::TypeName;

    explicit BoxSerializer(Member* target, std::optional<ValueRange<Member>> range = {})
        : m_target(target)
        , m_range(range)
    {
    }

    StringRef GetTypeName() const override { return TypeName; }
    bool IsBox() const override { return true; }
    std::shared_ptr<Serializable> CreateInstance() const override { return std::make_shared<Box>(); }

    bool Assign(const std::shared_ptr<Serializable>& object) const override
    {
        const auto* box = dynamic_cast<const Box*>(object.get());
        if (box)
            *m_target = limit(box->Content);
        return box != nullptr;
    }

    MemberRecord CreateRecord(SerializeContext& context) const override
    {
        MemberRecord record = recordOf(context.MakeBox<Box>(static_cast<Boxed>(*m_target)));
        record.IsBox = true;
        return record;
    }

    std::shared_ptr<Serializable> Deserialize(const Property::Value& value, DeserializeContext& context) const override
    {
        auto box = context.Create(*this);
        static_cast<Box&>(*box).ReadPlainValue(value, context);
        return box;
    }

private:
    Member limit(Boxed value) const
    {
        if constexpr (std::is_enum_v<Member>)
            return m_range ? ChoiceInRange(value, *m_range) : static_cast<Member>(value);
        else if constexpr (Bounded<Member>)
            return m_range ? LimitToRange(value, *m_range) : value;
        else
            return value;
    }

    Member* m_target;
    std::optional<ValueRange<Member>> m_range;
};

namespace Detail {
template <typename Member>
struct SerializerChoice {
    using Type = BoxSerializer<Member>;
};
template <typename T>
struct SerializerChoice<std::shared_ptr<T>> {
    using Type = ObjectSerializer<T>;
};
template <typename T>
struct SerializerChoice<std::weak_ptr<T>> {
    using Type = WeakRefObjectSerializer<T>;
};

template <const StringRef& ElementName>
constexpr auto ListTypeName = [] {
    constexpr StringRef opening = "List<";
    std::array<char, opening.size() + ElementName.size() + 1> name{};
    *std::ranges::copy(ElementName, std::ranges::copy(opening, name.begin()).out).out = '>';
    return name;
}();
}

/// The serializer that binds a member or a list element of the type.
template <typename Member>
using SerializerFor = typename Detail::SerializerChoice<Member>::Type;

/// A list whose elements are objects of the graph themselves. It never holds an empty one.
template <typename Element>
requires(!PlainValue<List<Element>>) class BoxingObject<List<Element>> final : public Serializable {
    using ElementSerializer = SerializerFor<Element>;
    static constexpr const auto& Name = Detail::ListTypeName<ElementSerializer::TypeName>;

public:
    static constexpr StringRef TypeName{Name.data(), Name.size()};

    explicit BoxingObject(List<Element> content = {})
        : Content(std::move(content))
    {
    }

    StringRef GetTypeName() const override { return TypeName; }

    List<MemberRecord> GetSerializeElements(SerializeContext& context) const override
    {
        List<MemberRecord> records;
        for (Element element : Content)
            records.Add(ElementSerializer(&element).CreateRecord(context));
        return records;
    }

    void WriteValue(Property::Value& entry, const List<std::int64_t>& elementNumbers) const override
    {
        entry[ListBoxTraits::Key] = Property::ValueArray(elementNumbers.begin(), elementNumbers.end());
    }

    List<ElementEntry> GetDeserializeElements(const Property::Value& entry) override
    {
        // A list of another kind would read as an empty one, and be saved so.
        const Property::Value& numbers = ListBoxTraits::Find(entry);
        if (!numbers.IsArray())
            throw InvalidFormatException("Value format is incorrect: \"arr\" is not array");
        Content.resize(numbers.Size());
        List<ElementEntry> elements;
        for (std::size_t i = 0; i < Content.size(); ++i)
            elements.Add({std::make_shared<ElementSerializer>(&Content[i]), ReadWholeNumber(numbers[i])});
        return elements;
    }

    Property::Value ToValue() const override
    {
        SerializeContext context;
        Property::ValueArray values;
        for (const MemberRecord& element : GetSerializeElements(context))
            values.push_back(element.Object ? element.Object->ToValue() : Property::Value::Null);
        return values;
    }

    void ReadPlainValue(const Property::Value& value, DeserializeContext& context)
    {
        if (!value.IsArray())
            ZORLIN_THROW(InvalidFormatException("Value is not array"));
        Content.resize(value.Size());
        for (std::size_t i = 0; i < Content.size(); ++i) {
            const ElementSerializer serializer(&Content[i]);
            serializer.Assign(serializer.Deserialize(value[i], context));
        }
    }

    List<Element> Content;
};

}
