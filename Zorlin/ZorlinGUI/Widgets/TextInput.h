#pragma once

#include "ZorlinCore/Event.h"
#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinGUI/Native/EventArgs.h"

namespace Zorlin::GUI {

/// A second base of the widgets that take text. While such a widget has the focus it gets what is typed or composed,
/// and keeps plain keys from the shortcuts and from its parents.
class TextInput {
public:
    virtual ~TextInput() = default;

    /// On getting the focus; the widget is expected to call Frame::EnableTextInput.
    virtual void OnActivateTextInput() = 0;
    virtual void OnDeactivateTextInput() { }

    /// Tells the input method where the caret is, in the widget's own coordinates.
    virtual void SetCompostionRegion(const RectF& region);

    Event<InputTextEventArg&> InputText;
    Event<CompositionTextEventArg&> CompositionText;
    Event<> CompositionStart;
    Event<> CompositionEnd;
};

}
