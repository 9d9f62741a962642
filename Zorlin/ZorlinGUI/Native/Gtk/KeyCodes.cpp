/*
 * Finds the virtual key of a GDK key event by translating its hardware key again without Shift,
 * Ctrl or Alt, then looking the symbol up in a table of ranges. Where the current layout gives no
 * match, the first layout is tried.
 */
#include "ZorlinGUI/Native/Gtk/KeyCodes.h"

#include "ZorlinGUI/Native/VirtualKey.h"

namespace Zorlin::GUI::Gtk {

namespace {

using namespace VirtualKey;

/// Consecutive key symbols with consecutive codes.
struct KeyRange {
    guint firstSymbol;
    int firstKey;
    guint count = 1;
};

// Letters stand in lower case because symbols are looked up unshifted: GDK_KEY_c lies 2 past
// GDK_KEY_a and gives 'A' + 2, which is 'C'. The ranges of three from Page_Up also cover Page_Down
// and End, so End has no entry of its own.
constexpr KeyRange Keys[]{{GDK_KEY_a, 'A', 26}, {GDK_KEY_0, '0', 10}, {GDK_KEY_KP_0, Keypad0, 10}, {GDK_KEY_F1, F1, 24},
    {GDK_KEY_Left, Left, 4}, {GDK_KEY_KP_Left, Left, 4}, {GDK_KEY_Page_Up, PageUp, 3}, {GDK_KEY_KP_Page_Up, PageUp, 3},
    {GDK_KEY_Home, Home}, {GDK_KEY_KP_Home, Home}, {GDK_KEY_Insert, Insert}, {GDK_KEY_KP_Insert, Insert},
    {GDK_KEY_Delete, Delete}, {GDK_KEY_KP_Delete, Delete}, {GDK_KEY_BackSpace, Back}, {GDK_KEY_Tab, Tab},
    {GDK_KEY_Return, Enter}, {GDK_KEY_KP_Enter, Enter}, {GDK_KEY_Escape, Escape}, {GDK_KEY_space, Space},
    {GDK_KEY_Shift_L, Shift}, {GDK_KEY_Shift_R, Shift}, {GDK_KEY_Control_L, Ctrl}, {GDK_KEY_Control_R, Ctrl},
    {GDK_KEY_Alt_L, Alt}, {GDK_KEY_Alt_R, Alt}, {GDK_KEY_Pause, Pause}, {GDK_KEY_Caps_Lock, CapsLock},
    {GDK_KEY_Menu, Menu}, {GDK_KEY_Henkan, Convert}, {GDK_KEY_Muhenkan, Nonconvert}, {GDK_KEY_Mode_switch, Modechange},
    {GDK_KEY_plus, Plus}, {GDK_KEY_KP_Add, Plus}, {GDK_KEY_minus, Minus}, {GDK_KEY_KP_Subtract, Minus},
    {GDK_KEY_period, Period}, {GDK_KEY_KP_Decimal, Period}, {GDK_KEY_KP_Multiply, KeypadMultiply},
    {GDK_KEY_KP_Divide, KeypadDivide}, {GDK_KEY_colon, Colon}, {GDK_KEY_semicolon, Colon}, {GDK_KEY_comma, Comma},
    {GDK_KEY_slash, Slash}, {GDK_KEY_at, At}, {GDK_KEY_grave, At}, {GDK_KEY_bracketleft, LeftBracket},
    {GDK_KEY_backslash, Backslash}, {GDK_KEY_yen, Backslash}, {GDK_KEY_bracketright, RightBracket},
    {GDK_KEY_asciicircum, Caret}, {GDK_KEY_apostrophe, Caret}, {GDK_KEY_underscore, Underscore}};

// Num Lock is the one modifier kept for the lookup, as it decides whether a keypad key is a digit
// or an arrow.
constexpr guint NumLock = GDK_MOD2_MASK;

std::optional<int> findKey(guint symbol)
{
    for (const KeyRange& range : Keys) {
        if (symbol >= range.firstSymbol && symbol < range.firstSymbol + range.count)
            return range.firstKey + static_cast<int>(symbol - range.firstSymbol);
    }
    return std::nullopt;
}

guint getSymbol(const GdkEventKey& event, guint state, int group)
{
    guint symbol = GDK_KEY_VoidSymbol;
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), event.hardware_keycode,
        static_cast<GdkModifierType>(state), group, &symbol, nullptr, nullptr, nullptr);
    return symbol;
}

}

std::optional<int> ToVirtualKey(const GdkEventKey& event)
{
    // Most layouts put "+" on the shifted level of a punctuation key.
    const guint plain = getSymbol(event, event.state & NumLock, event.group);
    // On a US layout the "=" key gives "+" with Shift and so becomes Plus, while the ";" key gives
    // ":" and goes on to the table as Colon. The table has no entry for "=" itself.
    if ((plain == GDK_KEY_equal || plain == GDK_KEY_semicolon)
        && getSymbol(event, GDK_SHIFT_MASK, event.group) == GDK_KEY_plus)
        return Plus;
    if (const auto key = findKey(plain))
        return key;
    // A layout without Latin letters borrows those of the first one.
    return findKey(getSymbol(event, event.state & NumLock, 0));
}

}
