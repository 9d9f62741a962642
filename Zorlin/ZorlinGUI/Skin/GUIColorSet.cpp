/*
 * Derives the colours of the interaction states from one colour by moving its HSV value, and picks
 * the colour for a given state.
 */
#include "ZorlinGUI/Skin/GUIColorSet.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

// Keeps the HSV value, not the perceived brightness: pure red has value 1 and so becomes white.
Color desaturate(const Color& color)
{
    auto hsv = color.ToHSV();
    hsv.saturation = 0;
    return Color::FromHSV(hsv);
}

}

Color StepValue(const Color& color, float step)
{
    // Returns the colour itself, without the rounding of a trip through HSV.
    if (step == 0)
        return color;
    auto hsv = color.ToHSV();
    hsv.value = std::clamp(hsv.value + step, 0.0f, 1.0f);
    return Color::FromHSV(hsv);
}

GUIColorSet GUIColorSet::FromColor(const Color& normal)
{
    constexpr float LightThreshold = 0.7f;
    // A value of 0.5 gives 0.7 hovered, 0.3 pressed and 0.5 disabled; 0.8 gives 0.65, 0.6 and 0.5.
    const bool isDark = normal.ToHSV().value < LightThreshold;
    auto set = isDark ? FromValueSteps(normal, 0.2f, -0.2f, 0) : FromValueSteps(normal, -0.15f, -0.2f, -0.3f);
    set.Disabled = desaturate(set.Disabled);
    return set;
}

GUIColorSet GUIColorSet::Uniform(const Color& color)
{
    return {color, color, color, color};
}

GUIColorSet GUIColorSet::FromValueSteps(const Color& normal, float hovered, float pressed, float disabled)
{
    return {normal, StepValue(normal, hovered), StepValue(normal, pressed), StepValue(normal, disabled)};
}

GUIColorSet GUIColorSet::ToGrayscale() const
{
    return {desaturate(Normal), desaturate(Hovered), desaturate(Pressed), desaturate(Disabled)};
}

const Color& GUIColorSet::Get(InteractionState state) const
{
    if (!state.enabled)
        return Disabled;
    if (state.pressed)
        return Pressed;
    return state.hovered ? Hovered : Normal;
}

}
