#pragma once

#include "ZorlinGUI/Native/DropData.h"

namespace Zorlin::GUI {

/// A set of DropEffect bits.
using DropEffects = std::uint32_t;

namespace DropEffect {
inline constexpr DropEffects None = 0;
inline constexpr DropEffects Copy = 1;
inline constexpr DropEffects Move = 2;
inline constexpr DropEffects Link = 4;
}

/// Describes a drag at the moment of one event, and takes the listeners' answer.
class DropInfo {
public:
    struct KeyState {
        bool shift = false;
        bool alt = false;
        bool ctrl = false;
    };

    virtual ~DropInfo() = default;

    /// Fetches one format from the source; null when the drag does not offer it.
    virtual Ptr<DropData> GetData(DataFormat format) = 0;

    bool HasFormat(DataFormat format) const { return formats.Contains(format); }

    /// None in drag-enter and drag-over: a listener accepts the drag by setting an effect, anew at every event.
    /// In a drop, the effects that the source allows.
    DropEffects effect = DropEffect::None;
    List<DataFormat> formats;
    KeyState keyState;
    float x = 0; ///< In the window's logical units.
    float y = 0;
    /// True in drag-over. A drop listener sets it to report the drop as taken.
    bool dragging = false;
};

}
