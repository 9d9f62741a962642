#pragma once

namespace Quillon {

/// Asks the user to leave the speech program running, unless that has been turned off. It runs the message loop until
/// no window is left, so it must come before the main window.
void ShowKanteloWarningWindow();

}
