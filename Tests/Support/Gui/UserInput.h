#pragma once

#include "Tests/Support/Gui/Desktop.h"

namespace Testing {

// What a user does with the mouse and the keyboard. Each gesture returns when the program has handled it; what the
// program then does in the background has to be waited for. Positions are screen pixels.
class UserInput {
public:
    virtual ~UserInput() = default;

    void MoveMouse(Zorlin::Vector2I position);
    void PressButton(MouseButton button = MouseButton::Left);
    void ReleaseButton(MouseButton button = MouseButton::Left);
    void Click(Zorlin::Vector2I position, MouseButton button = MouseButton::Left);
    void DoubleClick(Zorlin::Vector2I position);
    // Positive is away from the user.
    void TurnWheel(Zorlin::Vector2I position, int notches);
    // With the left button, in steps. This is the only gesture that can carry a drag and drop through.
    void Drag(Zorlin::Vector2I from, Zorlin::Vector2I to);

    // Keys joined by "+", as in "Ctrl+Shift+S", "Enter" or "Escape"; Desktop::SetKey has the names.
    void PressKeys(Zorlin::StringRef chord);
    // For a modifier that is to be down during other gestures.
    void HoldKey(Zorlin::StringRef name, bool isDown);
    // Any characters, one key press each; "\n" is Enter.
    void Type(Zorlin::StringRef text);

    // Returns when the program has handled the input so far and has repainted.
    virtual void Settle() = 0;

    Desktop& GetDesktop() { return m_desktop; }

protected:
    using Steps = std::vector<std::function<void()>>;

    // Gives the program time to react after each step.
    virtual void runPaced(const Steps& steps) = 0;

private:
    void clickInPlace(MouseButton button, int times);

    Desktop m_desktop;
};

}
