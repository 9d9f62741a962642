#pragma once

#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Skin/GUIColorSet.h"

namespace Zorlin::GUI {

/// A label with text colours of its own, black at first.
class ColoredLabel : public Label {
public:
    using Label::Label;

    void SetColors(const GUIColorSet& colors);
    void SetColor(const Color& color) { SetColors(GUIColorSet::Uniform(color)); }

    void UpdateSkinElements() override;

private:
    GUIColorSet m_colors;
};

}
