/*
 * Shows a modal error box with the product's caption through the GUI framework.
 */
#include "QuillonLib/Style/MessageBox.h"

#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin::GUI;

void ShowErrorMessageBox(const Frame* owner, Zorlin::StringRef text)
{
    Application::ShowMessageBox(owner, text, ProductTitle, MessageBoxIcon::Error);
}

}
