#pragma once

#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"
#include "ZorlinGUI/Native/VirtualKey.h"

#include <cstdint>
#include <memory>

namespace Zorlin::GUI {

class DropInfo;

/// A native window reports client pixels; a widget receives its own logical coordinates. The buttons are those held
/// after the event, except in clicks, which carry those of the press.
struct MouseEventArg {
    float x = 0;
    float y = 0;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool extra1 = false; ///< Never set by a window.
    bool extra2 = false; ///< Set in the press, release and click of the mouse's "back" button.
    bool flag = false;

    Vector2 Position() const { return {x, y}; }
};

struct MouseWheelEventArg : MouseEventArg {
    float delta = 0; ///< In notches, positive away from the user.
    bool handled = false;
};

struct KeyEventArg {
    int key = 0; ///< A VirtualKey.
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool cmd = false;
    bool handled = false;
};

/// One typed character (also "\b", "\t" and "\r"), or a text that the input method committed.
struct InputTextEventArg {
    String text;
};

enum class CompositionAttribute : std::uint8_t { Input, TargetConverted, Converted, TargetNotConverted, Other };

struct CompositionSegment {
    CompositionAttribute attribute = CompositionAttribute::Input;
    String text;

    bool operator==(const CompositionSegment&) const = default;
};

/// The text that the input method is still working on. No segments: nothing is left to show.
struct CompositionTextEventArg {
    int cursor = 0; ///< In UTF-16 units from the start of the composition.
    List<CompositionSegment> segments;
    bool flag = true; ///< The display is to be updated.
};

struct ClosingEventArg {
    bool cancel = false;
};

struct DropEventArg {
    std::shared_ptr<DropInfo> info;
    float x = 0;
    float y = 0;

    Vector2 Position() const { return {x, y}; }
};

struct HandleEventArg {
    bool handled = false;
};

struct CopyEventArg {
    bool cut = false;
    bool handled = false;
};

struct PasteEventArg {
    bool handled = false;
};

/// A copy of a mouse, wheel or drop event at another position.
template <typename Arg>
Arg WithPosition(Arg arg, Vector2 position)
{
    arg.x = position.x;
    arg.y = position.y;
    return arg;
}

}
