#pragma once

/// Key codes. They name the key, not the character that it types; letters and digits are their capital ASCII codes.
namespace Zorlin::GUI::VirtualKey {

inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Convert = 28;
inline constexpr int Nonconvert = 29;
inline constexpr int Modechange = 31;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Menu = 93;
inline constexpr int Keypad0 = 96;
inline constexpr int Keypad9 = 105;
inline constexpr int KeypadMultiply = 106;
inline constexpr int Plus = 107;
inline constexpr int Minus = 109;
inline constexpr int Period = 110;
inline constexpr int KeypadDivide = 111;
inline constexpr int F1 = 112;
inline constexpr int F19 = 130;
inline constexpr int Colon = 186;
inline constexpr int Comma = 188;
inline constexpr int Slash = 191;
inline constexpr int At = 192;
inline constexpr int LeftBracket = 219;
inline constexpr int Backslash = 220;
inline constexpr int RightBracket = 221;
inline constexpr int Caret = 222;
inline constexpr int Underscore = 223;

/// Stored keys may carry these, but windows report Plus, Minus and Period for either part of the keyboard.
inline constexpr int MainPlus = 187;
inline constexpr int MainMinus = 189;
inline constexpr int MainPeriod = 190;

/// "Unbound"; no key reports it.
inline constexpr int None = 0xFFFF;

/// The code of F1, F2 and so on.
constexpr int Function(int number)
{
    return F1 + number - 1;
}

}
