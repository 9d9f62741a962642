#pragma once

namespace Quillon {

/// Throws std::logic_error on any thread but the GUI thread.
void RequireGuiThread();
/// Throws std::logic_error on the GUI thread: for work that would keep the window from answering.
void RequireWorkerThread();

/// Throws the std::logic_error for a use of the application before Init or after Exit.
[[noreturn]] void ThrowNotInitialized();

}
