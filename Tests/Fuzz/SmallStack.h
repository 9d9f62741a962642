#pragma once

#include <cstddef>
#include <functional>

namespace Fuzzing {

/// Runs the work on a thread of its own whose stack holds `bytes`, and waits for it, so that work that recurses deeper
/// than it should runs off the stack at once, where the program's larger one would hide it. Exceptions pass through.
void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work);

}
