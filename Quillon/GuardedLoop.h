#pragma once

namespace Quillon {

/// Runs a message loop, such as Application::Run, and tells the user of an exception that ends it.
void RunGuardedLoop(void (*loop)());

}
