#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"
#include "ZorlinGUI/Native/VirtualKey.h"

namespace Zorlin::GUI {

struct KeyEventArg;
struct ShortcutKey;

/// Keys that are pressed one after the other.
using KeySequence = List<ShortcutKey>;

/// A key with its modifiers.
struct ShortcutKey {
    constexpr ShortcutKey() = default;
    constexpr explicit ShortcutKey(int keyCode, bool withCtrl = false, bool withShift = false, bool withAlt = false)
        : key(keyCode)
        , shift(withShift)
        , alt(withAlt)
        , ctrl(withCtrl)
    {
    }

    static constexpr ShortcutKey None() { return {}; }
    static ShortcutKey FromEvent(const KeyEventArg& event);

    /// Reads text such as "Ctrl+Shift+S". Unknown words are ignored, so a text without a key gives VirtualKey::None.
    static ShortcutKey Parse(StringRef text);
    String ToString() const;
    /// Joined by ", ".
    static String ListToString(const KeySequence& keys);

    constexpr bool operator==(const ShortcutKey&) const = default;

    int key = VirtualKey::None;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool cmd = false;
};

}
