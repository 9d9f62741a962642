#pragma once

#include "ZorlinGUI/Frames/FixedWindow.h"

namespace Quillon {

/// The base of the dialogs that cannot be resized. They open centred over their owner.
class FixedDialog : public Zorlin::GUI::FixedWindow {
public:
    /// The modal result of a dialog that its confirming button has closed. Otherwise it is 0.
    static constexpr int Confirmed = 1;

protected:
    FixedDialog(Zorlin::StringRef name, Zorlin::StringRef title);

    /// Makes it the main widget, and the window as large as it needs.
    void setContent(Zorlin::Ptr<Widget> content);
    void confirm();
};

}
