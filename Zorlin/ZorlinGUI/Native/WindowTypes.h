#pragma once

#include <cstdint>

namespace Zorlin::GUI {

enum class ShowState { Normal, Minimized, Maximized };

enum class WindowKind {
    Resizable,
    Fixed,
    Frameless,
    Layered, ///< Frameless with per-pixel alpha; opaque on a desktop without a compositor.
    Popup, ///< Frameless, above all others, never active.
};

enum class WindowPlacement {
    AtPosition,
    Centered, ///< Over the owner, or without one in the primary monitor's work area.
};

/// A set of WindowButton bits.
using StyleFlags = std::uint32_t;

namespace WindowButton {
inline constexpr StyleFlags SystemMenu = 1; ///< With the close box.
inline constexpr StyleFlags MinimizeBox = 2;
inline constexpr StyleFlags MaximizeBox = 4;
inline constexpr StyleFlags All = SystemMenu | MinimizeBox | MaximizeBox;
}

}
