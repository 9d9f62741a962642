/*
 * Joins a value controller to the text area that edits its number. Mouse, keys, focus and
 * clipboard events are passed on to the area, and the two sides exchange the number through the
 * area's field 0. takeValueFromArea carries it from the area to the controller, and
 * OnEndValueChange carries it back.
 */
#include "ZorlinGUI/Controls/NumInput.h"

#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Native/Clipboard.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

NumInput::NumInput()
    : WidthScalableLayoutSupport(this)
{
    m_area.SetDecimalPlaces(2);
    m_area.ValueChanged += [this] { takeValueFromArea(); };
    m_area.Changed += [this] { Redraw(); };
    SizeChanged += [this] { LayoutInputArea(); };
    addPointerHandlers();
    addKeyboardHandlers();

    SetCursor(MouseCursor::GetSystemCursor(MouseCursor::Kind::IBeam));
    SetSize(CurrentStyle().NumInput.DefaultSize);
}

void NumInput::addPointerHandlers()
{
    MouseDown += [this](const MouseEventArg& event) {
        if (!event.left)
            return;
        m_dragging = true;
        m_area.BeginDrag(event.x, event.shift);
    };
    MouseMove += [this](const MouseEventArg& event) {
        // A move can end a drag but not start one, and the release handler then finds the flag
        // cleared and does nothing.
        m_dragging = m_dragging && IsAnyButtonDown(event);
        if (m_dragging)
            m_area.DragTo(event.x);
    };
    MouseUp += [this](const MouseEventArg& event) {
        if (std::exchange(m_dragging, false))
            m_area.DragTo(event.x);
    };
    DoubleClick += [this](const MouseEventArg& event) { m_area.SelectField(m_area.HitTest(event.x).line); };
}

void NumInput::addKeyboardHandlers()
{
    KeyDown += [this](KeyEventArg& event) {
        if (m_area.HandleKey(event.key, event.shift))
            event.handled = true;
    };
    GotFocus += [this] { m_area.SetFocused(true); };
    LostFocus += [this] {
        m_area.SetFocused(false);
        // Text that can't be read as a number is replaced here by the last committed value.
        m_area.CommitAllFields();
    };
    Copy += [this](CopyEventArg& event) {
        // Handled even with nothing selected, in which case the clipboard keeps what it has.
        event.handled = true;
        if (!m_area.HasSelection())
            return;
        Clipboard::SetText(m_area.GetSelectedText());
        if (event.cut)
            m_area.DeleteSelection();
    };
    Paste += [this](PasteEventArg& event) {
        event.handled = true;
        if (const String text = Clipboard::GetText(); !text.IsEmpty())
            m_area.InsertText(text);
    };
    GetShortcutActions().Add(CreateCommandAction("SelectAll", [this] { m_area.SelectAll(); }));
}

void NumInput::SetValueConverter(NumInputArea::Converter toDisplay, NumInputArea::Converter fromText)
{
    m_area.SetValueConverter(std::move(toDisplay), std::move(fromText));
}

void NumInput::SetUnitText(StringRef text)
{
    m_unitText = text;
    LayoutInputArea();
}

void NumInput::LayoutInputArea()
{
    constexpr float BorderAllowance = 2;
    const float unitWidth = m_unitText.IsEmpty() ? 0 : CurrentStyle().NumInput.UnitAreaWidth;
    // A box 100 wide without a unit leaves 98 for the text; with a unit, the style's unit area
    // comes off as well.
    m_area.SetWidth(GetWidth() - BorderAllowance - unitWidth);
}

// Setting the field can raise ValueChanged and so call this again, which ends once both sides
// agree. With a maximum of 10, Up makes the field 11, the value stays 10, the field is set to 10,
// and the nested call finds it equal.
void NumInput::takeValueFromArea()
{
    SetValue(m_area.GetFieldValue(0));
    // At the end of the range the value stays as it is, and the text has to go back to it.
    m_area.SetFieldValue(0, GetValue());
}

void NumInput::OnEndValueChange()
{
    m_area.SetFieldValue(0, GetValue());
    ValueController::OnEndValueChange();
}

void NumInput::CreateSkinElements()
{
    CurrentSkin().CreateNumInputSkin(*this, m_area.GetRootGroup());
}

void NumInput::UpdateSkinElements()
{
    CurrentSkin().UpdateNumInputSkin(*this);
}

}
