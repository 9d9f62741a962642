#pragma once

namespace Zorlin::GUI {

class Widget;

/// A second base of the widgets that keep their height but can take the width that their container offers.
class WidthScalableLayoutSupport {
public:
    /// Gives the widget a WidthScalableLayout with fill off.
    explicit WidthScalableLayoutSupport(Widget* owner);

    /// Whether the widget stretches to the width of its cell.
    void SetFillWidth(bool fill);

private:
    Widget* m_owner;
};

}
