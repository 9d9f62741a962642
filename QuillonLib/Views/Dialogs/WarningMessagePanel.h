#pragma once

#include "ZorlinGUI/Controls/Button.h"

namespace Quillon {

/// The balloon that points at a key field: its text as the message, a label below it and a reset button.
class WarningMessagePanel : public Zorlin::GUI::Widget {
public:
    WarningMessagePanel();

    Zorlin::GUI::Button& GetResetButton() const { return *m_resetButton; }
    void SetLabel(Zorlin::StringRef label);

    /// Goes below the field or, when that is too near `bottom`, above it. Both are in the parent's coordinates.
    void PointAt(const Zorlin::RectF& field, float bottom);

    /// Adds "Label".
    Zorlin::Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    const Zorlin::Ptr<Zorlin::GUI::Button> m_resetButton;
    Zorlin::String m_label;
    bool m_isAbove = false;
};

}
