#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <functional>
#include <optional>

namespace Quillon::Setup {

/// As in the main program, this option and a port connect the GUI test client.
inline constexpr Zorlin::StringRef TestPortOption = "--test-port";

std::optional<int> FindTestPort(const Zorlin::List<Zorlin::String>& arguments);

/// Runs the body between the start and the tear-down of the GUI. What it throws is only logged.
void RunWithGui(std::optional<int> testPort, const std::function<void()>& body);

/// Closed windows and boxes leave the screen only when the loop turns, so this comes before a wait without one.
void ProcessPendingEvents();

}
