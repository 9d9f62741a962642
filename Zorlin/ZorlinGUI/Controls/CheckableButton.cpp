#include "ZorlinGUI/Controls/CheckableButton.h"

#include "ZorlinGUI/Native/VirtualKey.h"

namespace Zorlin::GUI {

CheckableButton::CheckableButton(StringRef text)
{
    Widget::SetText(text);
    SetTabStop(true);
    SetTabKeyMovesFocus(true);

    MouseDown += [this](const MouseEventArg&) {
        m_state.pressed = true;
        Redraw();
    };
    MouseUp += [this](const MouseEventArg&) {
        m_state.pressed = false;
        activate();
        Redraw();
    };
    KeyDown += [this](KeyEventArg& event) {
        if (event.key != VirtualKey::Enter)
            return;
        event.handled = true;
        activate();
    };
}

void CheckableButton::SetChecked(bool checked)
{
    if (checked == m_state.checked)
        return;
    m_state.checked = checked;
    CheckedChanged();
    Redraw();
}

void CheckableButton::SetText(StringRef text)
{
    Widget::SetText(text);
    fitToText();
}

}
