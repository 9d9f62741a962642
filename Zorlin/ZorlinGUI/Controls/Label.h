#pragma once

#include "ZorlinGUI/Widgets/ToolTipContainable.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

/// Shows a text, which may hold "\n" or "\r\n". It never takes the focus.
class Label : public Widget, public ToolTipContainable {
public:
    explicit Label(StringRef text = {});

    /// On at first: the label takes the size of its text when that changes, and when it first gets a parent.
    bool IsAutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }

    void SetText(StringRef text) override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    bool m_autoSize = true;
};

}
