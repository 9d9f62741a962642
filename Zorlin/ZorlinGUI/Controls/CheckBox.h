#pragma once

#include "ZorlinGUI/Controls/CheckableButton.h"
#include "ZorlinGUI/Widgets/ToolTipContainable.h"

namespace Zorlin::GUI {

class CheckBox : public CheckableButton, public ToolTipContainable {
public:
    explicit CheckBox(StringRef text = {});

    Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void activate() override { SetChecked(!IsChecked()); }
    void fitToText() override;
};

}
