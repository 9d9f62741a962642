#pragma once

#include "ZorlinGUI/Controls/CheckableButton.h"

namespace Zorlin::GUI {

/// Radio buttons that share a parent and a group number exclude each other.
class RadioButton : public CheckableButton {
public:
    explicit RadioButton(StringRef text = {});

    int GetGroup() const { return m_group; }
    void SetGroup(int group) { m_group = group; }

    /// The others of the group are cleared first.
    void SetChecked(bool checked) override;

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void activate() override { SetChecked(true); }
    void fitToText() override;

    int m_group = 0;
};

}
