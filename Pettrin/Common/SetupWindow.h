#pragma once

#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Frames/FixedWindow.h"

namespace Quillon::Setup {

/// A window of the installer, which shows one page at a time.
class SetupWindow : public Zorlin::GUI::FixedWindow {
protected:
    using Button = Zorlin::GUI::Button;

    explicit SetupWindow(Zorlin::StringRef title);

    void showPage(Zorlin::Ptr<Widget> page, Zorlin::StringRef name);

    /// The page without its margin.
    static Zorlin::RectF getContentRect(const Widget& page);

    /// Adds "nextButton", which stays at the bottom right of that rectangle.
    static Button& addNextButton(Widget& page, Zorlin::StringRef text, std::function<void()> action,
        Button::Style style = Button::Style::Primary);
};

}
