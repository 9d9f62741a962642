#pragma once

namespace Zorlin::GUI {

/// Whether a message box or a file dialog is waiting for the user. Timers and posted calls go on running meanwhile.
bool IsNativeDialogOpen();

}
