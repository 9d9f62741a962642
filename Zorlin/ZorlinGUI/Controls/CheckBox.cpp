#include "ZorlinGUI/Controls/CheckBox.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

CheckBox::CheckBox(StringRef text)
    : CheckableButton(text)
{
    CheckBox::fitToText();
}

Property::Value CheckBox::Inspect() const
{
    auto properties = Widget::Inspect();
    properties["IsChecked"] = IsChecked();
    return properties;
}

void CheckBox::fitToText()
{
    CurrentSkin().FitCheckBoxSize(*this);
}

void CheckBox::CreateSkinElements()
{
    CurrentSkin().CreateCheckBoxSkin(*this);
    fitToText();
}

void CheckBox::UpdateSkinElements()
{
    CurrentSkin().UpdateCheckBoxSkin(*this, checkState());
}

}
