#pragma once

#include <functional>

namespace Testing {

// Runs the work in a copy of this process, which is killed (SIGKILL) when the work returns or throws, as a kill at that
// point would end it, if nothing has killed it earlier. True when the copy ended so.
[[nodiscard]] bool RunInKilledChild(const std::function<void()>& work);

}
