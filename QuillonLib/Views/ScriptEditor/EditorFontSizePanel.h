#pragma once

#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Zorlin::GUI {
class Label;
class Slider;
}

namespace Quillon {

/// The popup that sets the script editor's font size in the preferences.
class EditorFontSizePanel : public Zorlin::GUI::PopupPanel {
public:
    /// In points.
    static constexpr float MinimumSize = 4;
    static constexpr float MaximumSize = 32;

    EditorFontSizePanel();

    /// After the setting has been written.
    Zorlin::Event<> Changed;

private:
    void layoutChildren(const Zorlin::RectF& client);

    Zorlin::Ptr<Zorlin::GUI::Label> m_label;
    Zorlin::Ptr<Zorlin::GUI::Slider> m_sizeSlider;
};

}
