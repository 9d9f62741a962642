/*
 * Keeps one button checked per group by clearing the siblings with the same group number before
 * checking itself; size and looks come from the current skin.
 */
#include "ZorlinGUI/Controls/RadioButton.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

RadioButton::RadioButton(StringRef text)
    : CheckableButton(text)
{
    RadioButton::fitToText();
}

void RadioButton::SetChecked(bool checked)
{
    if (checked && !IsChecked() && GetParent()) {
        const auto siblings = GetParent()->GetChildren(); // A copy, because handlers run in the loop.
        // The list includes this button, still unchecked here. The nested calls pass false and so
        // skip this loop, which ends the recursion.
        for (const Ptr<Widget>& sibling : siblings) {
            if (const auto other = sibling.As<RadioButton>(); other && other->m_group == m_group)
                other->SetChecked(false);
        }
    }
    CheckableButton::SetChecked(checked);
}

void RadioButton::fitToText()
{
    CurrentSkin().FitRadioButtonSize(*this);
}

void RadioButton::CreateSkinElements()
{
    CurrentSkin().CreateRadioButtonSkin(*this);
    fitToText();
}

void RadioButton::UpdateSkinElements()
{
    CurrentSkin().UpdateRadioButtonSkin(*this, checkState());
}

}
