#include "ZorlinGUI/Skin/StyleValueReader.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <optional>
#include <regex>

namespace Zorlin::GUI {

using Property::Value;

namespace {

constexpr float DefaultDpi = 96;

/// The low byte of a decimal number of any length.
int lowByte(const std::string& digits)
{
    int byte = 0;
    for (const char digit : digits)
        byte = (byte * 10 + digit - '0') % 256;
    return byte;
}

std::optional<Color> parseRgbText(const std::string& text)
{
    static const std::regex pattern(R"(RGB\s*\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern))
        return std::nullopt;
    return Color::FromBytes(lowByte(match[1]), lowByte(match[2]), lowByte(match[3]));
}

Color unpackArgb(std::int64_t argb)
{
    const auto byteAt = [&](int shift) { return static_cast<int>(argb >> shift & 0xFF); };
    return Color::FromBytes(byteAt(16), byteAt(8), byteAt(0), byteAt(24));
}

}

StyleValueReader::StyleValueReader(const Value& constants)
    : m_constants(constants)
{
}

const Value* StyleValueReader::FindMember(const Value& object, StringRef key)
{
    if (!object.IsObject())
        ZORLIN_THROW(InvalidOperationException("value is not ObjectType"));
    return object.FindMember(key);
}

const Value& StyleValueReader::resolve(const Value& value, RgbText rgbText) const
{
    const Value* current = &value;
    for (std::size_t steps = 1; current->IsString(); ++steps) {
        const String& name = current->AsString();
        if (rgbText == RgbText::IsColor && parseRgbText(name))
            break;
        current = FindMember(m_constants, name);
        if (!current)
            ZORLIN_THROW(InvalidOperationException(String::Format("Not found const: {}", name)));
        // A chain with more links than there are constants has come back to one of them.
        if (steps > m_constants.Size())
            ZORLIN_THROW(InvalidFormatException(String::Format("Circular const: {}", name)));
    }
    return *current;
}

float StyleValueReader::readFloat(const Value& value) const
{
    const Value& number = resolve(value);
    if (!number.IsNumber())
        ZORLIN_THROW(InvalidFormatException("Invalid Expression of Float"));
    return number.ToFloat();
}

Color StyleValueReader::readColor(const Value& value) const
{
    const Value& color = resolve(value, RgbText::IsColor);
    if (color.IsString())
        return *parseRgbText(color.AsString());
    if (color.IsInt())
        return unpackArgb(color.ToInt64());
    if (!color.IsArray() || (color.Size() != 3 && color.Size() != 4))
        ZORLIN_THROW(InvalidFormatException("Invalid Expression of Color"));
    return color.ToColor();
}

void StyleValueReader::Read(const Value& value, SizeF& result) const
{
    const Value& size = resolve(value);
    if (!size.IsArray() || size.Size() != 2)
        ZORLIN_THROW(InvalidFormatException("Invalid Expression of Size"));
    result = {size[0].ToFloat(), size[1].ToFloat()};
}

void StyleValueReader::Read(const Value& value, GUIColorSet& result) const
{
    const Value& set = resolve(value);
    if (set.IsObject()) {
        if (!set.HasMember("Normal") || !set.HasMember("Hovered") || !set.HasMember("Pressed")
            || !set.HasMember("Disabled"))
            ZORLIN_THROW(InvalidFormatException("Lack member of GUIColorSet"));
        result = {
            readColor(set["Normal"]), readColor(set["Hovered"]), readColor(set["Pressed"]), readColor(set["Disabled"])};
    } else if (!set.IsArray()) {
        ZORLIN_THROW(InvalidFormatException("Invalid Expression of GUIColorSet"));
    } else if (set.Size() == 4) {
        result = {readColor(set[0]), readColor(set[1]), readColor(set[2]), readColor(set[3])};
    } else if (set.Size() == 1) {
        result = GUIColorSet::Uniform(readColor(set[0]));
    } else {
        ZORLIN_THROW(InvalidFormatException("Lack array size for GUIColorSet"));
    }
}

void StyleValueReader::Read(const Value& value, FontSize& result) const
{
    const Value& size = resolve(value);
    if (size.IsNumber()) {
        result = FontSize(size.ToFloat(), DefaultDpi);
        return;
    }
    if (!size.IsObject())
        ZORLIN_THROW(InvalidFormatException("Value is not Object"));
    if (!size.HasMember("Pt"))
        ZORLIN_THROW(InvalidFormatException("Lack member of FontSize"));
    const float dpi = size.HasMember("Dpi") ? readFloat(size["Dpi"]) : DefaultDpi;
    result = FontSize(readFloat(size["Pt"]), dpi);
}

void StyleValueReader::Read(const Value& value, Margin& result) const
{
    const Value& margin = resolve(value);
    if (!margin.IsArray())
        ZORLIN_THROW(InvalidFormatException("Value is not Array"));
    if (margin.Size() != 4)
        ZORLIN_THROW(InvalidFormatException("Lack member of Margin"));
    result = {readFloat(margin[0]), readFloat(margin[1]), readFloat(margin[2]), readFloat(margin[3])};
}

}
