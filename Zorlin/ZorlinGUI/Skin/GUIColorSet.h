#pragma once

#include "ZorlinCore/Graphics/Color.h"

namespace Zorlin::GUI {

/// How the user is interacting with a part of a control.
struct InteractionState {
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;
};

/// The colour of one part of a control in each interaction state.
struct GUIColorSet {
    Color Normal;
    Color Hovered;
    Color Pressed;
    Color Disabled;

    /// Derives the other states: dark colours light up under the pointer, light ones darken, all darken when
    /// pressed and turn grey when disabled.
    static GUIColorSet FromColor(const Color& normal);

    /// The same colour in all four states.
    static GUIColorSet Uniform(const Color& color);

    /// Each other state is `normal` with its HSV value moved by the given step.
    static GUIColorSet FromValueSteps(const Color& normal, float hovered, float pressed, float disabled);

    GUIColorSet ToGrayscale() const;

    /// Disabled takes precedence over pressed, and pressed over hovered.
    const Color& Get(InteractionState state) const;

    bool operator==(const GUIColorSet&) const = default;
};

/// `color` with its HSV value moved by `step` and clamped to 0..1.
Color StepValue(const Color& color, float step);

}
