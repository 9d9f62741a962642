/*
 * Gives tests a widget that is nothing but a coloured rectangle, and one that also collects typed
 * text. The rectangle is an element of the widget's figure and is fitted to the client area again
 * at each change of size.
 */
#pragma once

#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Frames/Frame.h"
#include "ZorlinGUI/Widgets/TextInput.h"
#include "ZorlinGUI/Widgets/ToolTipContainable.h"

namespace Testing {

// The plainest widget that shows: a rectangle of one colour.
class Box : public Zorlin::GUI::Widget, public Zorlin::GUI::ToolTipContainable {
public:
    explicit Box(const Zorlin::RectF& bounds = {}, const Zorlin::Color& color = Zorlin::Color::White())
        : shape(GetFigure().AddNew<Zorlin::RectElement>())
    {
        shape->SetFillBrush(color);
        // Comes after `shape` is made, which OnSizeChanged uses.
        SetBounds(bounds);
    }

    void SetColor(const Zorlin::Color& color)
    {
        shape->SetFillBrush(color);
        Redraw();
    }

    void OnSizeChanged(Zorlin::SizeF size) override
    {
        shape->SetRect(GetClientRect());
        Widget::OnSizeChanged(size);
    }

    const Zorlin::Ptr<Zorlin::RectElement> shape;
};

// A box that appends what is typed to its text.
class InputBox : public Box, public Zorlin::GUI::TextInput {
public:
    explicit InputBox(const Zorlin::RectF& bounds)
        : Box(bounds)
    {
        // Each event brings only the new text: "ab" and then "c" leave "abc".
        InputText += [this](const auto& event) { SetText(GetText() + event.text); };
    }

    // The box must be in a frame by then.
    void OnActivateTextInput() override { GetOwnerFrame()->EnableTextInput(true); }
};

}
