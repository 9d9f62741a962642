#pragma once

namespace Quillon {

/// Runs a message loop, such as Application::Run, and tells the user of an exception that ends it. False
/// after such an end.
bool RunGuardedLoop(void (*loop)());

}
