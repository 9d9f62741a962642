#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Property/TomlNestingScan.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Text/Unicode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <set>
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

// The writer is our own: the library's formatter writes some keys, such as one with an apostrophe or a tab, in a form
// that it cannot read back, and the next start would then lose every setting.

/// A basic string on one line, which is the form that users are told to edit. Every control character is escaped.
std::string quote(StringRef text)
{
    std::string quoted = "\"";
    for (const char character : toTomlText(text)) {
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\b':
            quoted += "\\b";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\f':
            quoted += "\\f";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            constexpr unsigned char Delete = 0x7F;
            quoted += byte < ' ' || byte == Delete ? fmt::format("\\u{:04X}", byte) : std::string(1, character);
        }
    }
    return quoted + "\"";
}

std::string formatKey(StringRef key)
{
    const bool isBare = !key.empty() && std::ranges::all_of(key, [](char character) {
        return std::isalnum(static_cast<unsigned char>(character)) || character == '_' || character == '-';
    });
    return isBare ? std::string(key) : quote(key);
}

/// The float's shortest digits that read back as the same float, always with a point or an exponent.
std::string formatFloat(float number)
{
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number < 0 ? "-inf" : "inf";
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    std::string text(digits.data(), end);
    return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

std::string formatInline(const Value& value);

using Member = ValueMap::value_type;

/// The members that are written, in key order. Keys that differ only in bytes that are not UTF-8 would read back as
/// one repeated key, which makes the whole file unreadable, so the first of them stands for all.
std::vector<const Member*> writtenMembers(const ValueMap& members)
{
    std::vector<const Member*> written;
    std::set<std::string, std::less<>> keys;
    for (const Member& member : members) {
        if (!member.second.IsNull() && keys.insert(toTomlText(member.first)).second)
            written.push_back(&member);
    }
    return written;
}

std::string formatInlineArray(const ValueArray& elements)
{
    std::vector<std::string> parts;
    for (const Value& element : elements) {
        if (!element.IsNull())
            parts.push_back(formatInline(element));
    }
    return parts.empty() ? "[]" : fmt::format("[ {} ]", fmt::join(parts, ", "));
}

std::string formatInlineTable(const ValueMap& members)
{
    std::vector<std::string> parts;
    for (const Member* member : writtenMembers(members))
        parts.push_back(formatKey(member->first) + " = " + formatInline(member->second));
    return parts.empty() ? "{}" : fmt::format("{{ {} }}", fmt::join(parts, ", "));
}

/// Null has no form and is left out by the caller.
std::string formatInline(const Value& value)
{
    switch (value.GetKind()) {
    case ValueKind::Bool:
        return value.ToBool() ? "true" : "false";
    case ValueKind::Int:
    case ValueKind::UInt:
        return std::to_string(static_cast<std::int64_t>(value.ToUInt64()));
    case ValueKind::Float:
        return formatFloat(value.ToFloat());
    case ValueKind::String:
        return quote(value.AsString());
    case ValueKind::Array:
        return formatInlineArray(value.AsArray());
    case ValueKind::Object:
        return formatInlineTable(value.AsObject());
    case ValueKind::Null:
        break;
    }
    return {};
}

/// A member that gets a header of its own: a table, or an array that holds only tables.
bool isTableArray(const Value& value)
{
    return value.IsArray() && !value.AsArray().empty()
        && std::ranges::all_of(value.AsArray(), [](const Value& element) { return element.IsObject(); });
}

/// The pairs of the table first, as TOML requires, then its tables under headers that name their whole path.
void writeTable(const ValueMap& members, const std::string& path, std::vector<std::string>& lines)
{
    const std::vector<const Member*> written = writtenMembers(members);
    for (const Member* entry : written) {
        const auto& [key, member] = *entry;
        if (!member.IsObject() && !isTableArray(member))
            lines.push_back(formatKey(key) + " = " + formatInline(member));
    }
    for (const Member* entry : written) {
        const auto& [key, member] = *entry;
        const std::string memberPath = path.empty() ? formatKey(key) : path + "." + formatKey(key);
        if (member.IsObject()) {
            lines.push_back(fmt::format("\n[{}]", memberPath));
            writeTable(member.AsObject(), memberPath, lines);
        } else if (isTableArray(member)) {
            for (const Value& element : member.AsArray()) {
                lines.push_back(fmt::format("\n[[{}]]", memberPath));
                writeTable(element.AsObject(), memberPath, lines);
            }
        }
    }
}

}

Value Value::ParseToml(StringRef text, ParseResult& result)
{
    try {
        if (TomlNestingScan(text, MaxNestingDepth).IsTooDeep())
            throw toml::parse_error("Tables are nested too deeply", toml::source_region{});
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

    std::vector<std::string> lines;
    writeTable(m_members, {}, lines);
    String text = fmt::format("{}", fmt::join(lines, "\n"));
    // A document that begins with a table has no pairs of its own before it.
    return text.starts_with("\n") ? text.substr(1) : text;
}

}
