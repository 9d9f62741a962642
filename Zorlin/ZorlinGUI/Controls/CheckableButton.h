#pragma once

#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

struct CheckState {
    bool checked = false;
    bool pressed = false;
};

/// What check boxes and radio buttons share: a checked state that Enter, or the release of any mouse button, acts on.
class CheckableButton : public Widget {
public:
    Event<> CheckedChanged;

    bool IsChecked() const { return m_state.checked; }

    /// Raises CheckedChanged when the state differs.
    virtual void SetChecked(bool checked);

    /// On at first: the control takes the size of its text when that changes, and when it first gets a parent.
    bool IsAutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }

    void SetText(StringRef text) override;

protected:
    explicit CheckableButton(StringRef text);

    CheckState checkState() const { return m_state; }

    virtual void activate() = 0;
    virtual void fitToText() = 0;

private:
    CheckState m_state;
    bool m_autoSize = true;
};

}
