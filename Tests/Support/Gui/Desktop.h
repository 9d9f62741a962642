#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <memory>
#include <optional>

namespace Testing {

// The X server's button numbers.
enum class MouseButton { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5, Back = 8 };

// A connection of its own to the display, through which it works the mouse and the keyboard and looks at the screen.
class Desktop {
public:
    struct Window {
        unsigned long id = 0;
        Zorlin::String title;
        bool isNativeDialog = false; // It is not one of the framework's windows.
    };

    Desktop();
    ~Desktop();

    void MoveMouse(Zorlin::Vector2I position);
    void SetButton(MouseButton button, bool isDown);
    // `name` is one character, an X key symbol such as "F2" or "Left", or Ctrl, Shift, Alt, Enter, Back, Del, Space,
    // PageUp or PageDown.
    void SetKey(Zorlin::StringRef name, bool isDown);
    // Presses and releases the key that types the character, borrowing an unused key when the layout has none.
    void TypeCharacter(char32_t character);

    // Returns when the window manager has dealt with all that happened so far, and has passed the clicks on.
    void Sync();

    std::optional<Window> GetActiveWindow() const;
    // Those that the window manager manages, in the order in which they were mapped.
    Zorlin::List<Window> GetWindows() const;

    Zorlin::RectI GetScreenRect() const;
    // The part of the area that is on the screen.
    Zorlin::Ptr<Zorlin::Bitmap32> Capture(const Zorlin::RectI& area) const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

// Creates the file's folder too.
void SavePng(const Zorlin::Bitmap32& bitmap, const Zorlin::String& path);

}
