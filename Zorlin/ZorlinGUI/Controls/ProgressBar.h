#pragma once

#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

class ProgressBar : public Widget {
public:
    enum class Style {
        Determinate, ///< Shows the value.
        Indeterminate, ///< A block runs through the bar by itself.
    };

    explicit ProgressBar(Style style = Style::Determinate);

    Style GetBarStyle() const { return m_style; }
    void SetBarStyle(Style style);

    /// From 0 to 1; a value outside is drawn as the nearer of the two.
    double GetValue() const { return m_value; }
    void SetValue(double value);

    RectF GetFilledPart() const;

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    bool advanceBlock();

    Style m_style = Style::Determinate;
    double m_value = 0;
    bool m_isAnimating = false;
};

}
