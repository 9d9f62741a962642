#pragma once

namespace Quillon {

/// Throws std::logic_error on any thread but the GUI thread.
void RequireGuiThread();

/// Throws the std::logic_error for a use of the application before Init or after Exit.
[[noreturn]] void ThrowNotInitialized();

}
