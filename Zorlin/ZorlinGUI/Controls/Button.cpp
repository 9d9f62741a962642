#include "ZorlinGUI/Controls/Button.h"

#include "ZorlinGUI/Native/VirtualKey.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

constexpr std::uint32_t PressedLookMs = 50;

}

Button::Button(Style style, StringRef text)
    : m_style(style)
{
    SetText(text);
    SetSize(GetStyleGroup(CurrentStyle(), style).DefaultSize);
    SetTabStop(true);
    SetTabKeyMovesFocus(true);

    MouseDown += [this](const MouseEventArg&) { setPressed(true); };
    MouseUp += [this](const MouseEventArg&) { setPressed(false); };
    KeyDown += [this](KeyEventArg& event) {
        if (event.key != VirtualKey::Enter)
            return;
        event.handled = true;
        PerformClick();
    };
}

const GUIStyle::ButtonGroup& Button::GetStyleGroup(const GUIStyle& guiStyle, Style style)
{
    switch (style) {
    case Style::Secondary:
        return guiStyle.SecondaryButton;
    case Style::Cancel:
        return guiStyle.CancelButton;
    case Style::Danger:
        return guiStyle.DangerButton;
    case Style::Button4:
        return guiStyle.Button4;
    case Style::Button5:
        return guiStyle.Button5;
    case Style::Button6:
        return guiStyle.Button6;
    case Style::FramedIcon:
    case Style::Icon:
        return guiStyle.IconButton;
    case Style::TransparentIcon:
        return guiStyle.TransparentIconButton;
    default:
        return guiStyle.PrimaryButton;
    }
}

void Button::SetStyle(Style style)
{
    m_style = style;
    Redraw();
}

void Button::SetIcon(Ptr<DrawableBitmap> icon)
{
    m_icon = std::move(icon);
    Redraw();
}

void Button::SetToggled(bool toggled)
{
    if (toggled == m_toggled)
        return;
    m_toggled = toggled;
    Redraw();
    ToggledChanged();
}

Property::Value Button::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["IsToggled"] = m_toggled;
    return properties;
}

void Button::PerformClick()
{
    setPressed(true);
    m_releaseTimer.Start(PressedLookMs, [this] {
        m_releaseTimer.Stop();
        setPressed(false);
    });
    // Last, because a handler may destroy the button.
    Click(MouseEventArg{});
}

void Button::setPressed(bool pressed)
{
    m_pressed = pressed;
    Redraw();
}

void Button::CreateSkinElements()
{
    CurrentSkin().CreateButtonSkin(*this);
}

void Button::UpdateSkinElements()
{
    CurrentSkin().UpdateButtonSkin(*this);
}

}
