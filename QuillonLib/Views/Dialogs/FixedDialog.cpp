/*
 * Gives the derived dialogs their common window settings, a way to set their content and a way to
 * close as confirmed.
 */
#include "QuillonLib/Views/Dialogs/FixedDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

FixedDialog::FixedDialog(StringRef name, StringRef title)
{
    SetName(name);
    SetText(title);
    SetWindowButtons(WindowButton::SystemMenu | WindowButton::MinimizeBox);
    SetPlacement(WindowPlacement::Centered);
}

void FixedDialog::setContent(Ptr<Widget> content)
{
    SetMainWidget(std::move(content));
    AdjustSizeToContent();
}

void FixedDialog::confirm()
{
    // Set before Close(), so that the result is there once the dialog ends.
    SetModalResult(Confirmed);
    Close();
}

}
