#pragma once

#include "ZorlinCore/Property/Value.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

namespace Zorlin::GUI {

/// Reads the notations in which a style value may be written. Wherever a value is a string, it names a constant.
/// A malformed value throws InvalidFormatException, an unknown constant InvalidOperationException.
class StyleValueReader {
public:
    /// `constants` must outlive the reader.
    explicit StyleValueReader(const Property::Value& constants);

    /// The member, or null when it is missing. Throws InvalidOperationException when `object` is not one.
    static const Property::Value* FindMember(const Property::Value& object, StringRef key);

    /// These leave `result` as it is when they throw.
    void Read(const Property::Value& value, float& result) const { result = readFloat(value); }
    void Read(const Property::Value& value, Color& result) const { result = readColor(value); }
    void Read(const Property::Value& value, SizeF& result) const;
    void Read(const Property::Value& value, GUIColorSet& result) const;
    void Read(const Property::Value& value, FontSize& result) const;
    void Read(const Property::Value& value, Margin& result) const;

private:
    enum class RgbText { IsConstantName, IsColor };

    const Property::Value& resolve(const Property::Value& value, RgbText rgbText = RgbText::IsConstantName) const;
    float readFloat(const Property::Value& value) const;
    Color readColor(const Property::Value& value) const;

    const Property::Value& m_constants;
};

}
