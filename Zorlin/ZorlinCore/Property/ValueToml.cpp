#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Text/Unicode.h"

#include <sstream>
#include <toml++/toml.h>

namespace Zorlin::Property {

namespace {

Value fromToml(const toml::node& node, int depth)
{
    if (depth > Value::MaxNestingDepth)
        throw toml::parse_error("Tables are nested too deeply", node.source());

    switch (node.type()) {
    case toml::node_type::table: {
        ValueMap members;
        for (const auto& [key, member] : *node.as_table())
            members.emplace(key.str(), fromToml(member, depth + 1));
        return members;
    }
    case toml::node_type::array: {
        ValueArray elements;
        for (const auto& element : *node.as_array())
            elements.push_back(fromToml(element, depth + 1));
        return elements;
    }
    case toml::node_type::string:
        return node.as_string()->get();
    case toml::node_type::integer:
        return node.as_integer()->get();
    case toml::node_type::floating_point:
        return node.as_floating_point()->get();
    case toml::node_type::boolean:
        return node.as_boolean()->get();
    default:
        return nullptr;
    }
}

/// TOML can only hold UTF-8, and one stray byte, as in an old file name, would make the whole file unreadable.
std::string toTomlText(StringRef text)
{
    return ReplaceInvalidUtf8(text);
}

toml::array toArray(const ValueArray& elements);
toml::table toTable(const ValueMap& members);

/// Hands the value's TOML form to `add`, unless it is null and so has none.
void convert(const Value& value, auto add)
{
    switch (value.GetKind()) {
    case ValueKind::Null:
        return;
    case ValueKind::Bool:
        return add(value.ToBool());
    case ValueKind::Int:
    case ValueKind::UInt:
        return add(static_cast<std::int64_t>(value.ToUInt64()));
    case ValueKind::Float:
        return add(static_cast<double>(value.ToFloat()));
    case ValueKind::String:
        return add(toTomlText(value.AsString()));
    case ValueKind::Array:
        return add(toArray(value.AsArray()));
    case ValueKind::Object:
        return add(toTable(value.AsObject()));
    }
}

toml::array toArray(const ValueArray& elements)
{
    toml::array array;
    for (const Value& element : elements)
        convert(element, [&](auto node) { array.push_back(std::move(node)); });
    return array;
}

toml::table toTable(const ValueMap& members)
{
    toml::table table;
    for (const auto& member : members)
        convert(member.second, [&](auto node) { table.insert(toTomlText(member.first), std::move(node)); });
    return table;
}

}

Value Value::ParseToml(StringRef text, ParseResult& result)
{
    try {
        Value root = fromToml(toml::parse(std::string_view(text)), 0);
        result.success = true;
        return root;
    } catch (const toml::parse_error& error) {
        result.success = false;
        result.message = error.description();
        return nullptr;
    }
}

String Value::ToTomlString() const
{
    if (!IsObject())
        throw InvalidOperationException("value is not Object");

    // Every text becomes a basic string on one line, which is the form that users are told to edit.
    constexpr auto Flags = toml::toml_formatter::default_flags
        & ~(toml::format_flags::allow_literal_strings | toml::format_flags::allow_multi_line_strings);

    const toml::table table = toTable(m_members);
    std::ostringstream text;
    text << toml::toml_formatter(table, Flags);
    return text.str();
}

}
