#include "Tests/Support/Gui/UserInput.h"

#include "ZorlinCore/Text/Unicode.h"

#include <ranges>

namespace Testing {

using namespace Zorlin;

void UserInput::MoveMouse(Vector2I position)
{
    m_desktop.MoveMouse(position);
    Settle();
}

void UserInput::PressButton(MouseButton button)
{
    m_desktop.SetButton(button, true);
    Settle();
}

void UserInput::ReleaseButton(MouseButton button)
{
    m_desktop.SetButton(button, false);
    Settle();
}

void UserInput::Click(Vector2I position, MouseButton button)
{
    MoveMouse(position);
    clickInPlace(button, 1);
}

void UserInput::DoubleClick(Vector2I position)
{
    MoveMouse(position);
    clickInPlace(MouseButton::Left, 2);
}

void UserInput::TurnWheel(Vector2I position, int notches)
{
    MoveMouse(position);
    clickInPlace(notches > 0 ? MouseButton::WheelUp : MouseButton::WheelDown, std::abs(notches));
}

// Without a pause, so that no button stays down while a handler of the press is waiting in a dialog.
void UserInput::clickInPlace(MouseButton button, int times)
{
    for (int click = 0; click < times; ++click) {
        m_desktop.SetButton(button, true);
        m_desktop.SetButton(button, false);
    }
    Settle();
}

void UserInput::Drag(Vector2I from, Vector2I to)
{
    constexpr int MoveCount = 10;
    MoveMouse(from);
    Steps steps{[this] { m_desktop.SetButton(MouseButton::Left, true); }};
    for (int move = 1; move <= MoveCount; ++move)
        steps.push_back([=, this] { m_desktop.MoveMouse(from + (to - from) * move / MoveCount); });
    // A drop needs the target's answer to a move, so the pointer lingers there as a hand does.
    for (const int offset : {1, 0, 1, 0})
        steps.push_back([=, this] { m_desktop.MoveMouse(to + Vector2I{offset, 0}); });
    steps.push_back([this] { m_desktop.Sync(); });
    steps.push_back([this] { m_desktop.SetButton(MouseButton::Left, false); });
    runPaced(steps);
    Settle();
}

void UserInput::PressKeys(StringRef chord)
{
    const List<StringRef> names = chord.Split("+");
    for (const StringRef name : names)
        m_desktop.SetKey(name, true);
    for (const StringRef name : std::views::reverse(names))
        m_desktop.SetKey(name, false);
    Settle();
}

void UserInput::HoldKey(StringRef name, bool isDown)
{
    m_desktop.SetKey(name, isDown);
    Settle();
}

void UserInput::Type(StringRef text)
{
    constexpr char32_t LastAscii = 0x7F;
    std::u32string characters;
    ConvertUtf8ToUtf32(text, characters);
    for (const char32_t character : characters) {
        m_desktop.TypeCharacter(character);
        // Its key is only borrowed, and has to be read before it stands for something else.
        if (character > LastAscii)
            Settle();
    }
    Settle();
}

}
