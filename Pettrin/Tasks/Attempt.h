#pragma once

#include "ZorlinCore/Diagnostics/Logger.h"

#include <source_location>

namespace Quillon::Setup {

/// Runs a step whose failure is logged and does not end the task. Tells whether it succeeded.
template <typename Step>
bool Attempt(const Step& step, const std::source_location& caller = std::source_location::current())
{
    try {
        step();
        return true;
    } catch (const std::exception& exception) {
        Zorlin::Logger::LogException(exception, "Attempt", caller.file_name(), static_cast<int>(caller.line()));
        return false;
    }
}

}
