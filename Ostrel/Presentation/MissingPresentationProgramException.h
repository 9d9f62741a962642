#pragma once

#include <stdexcept>

namespace Ostrel {

/// No presentation program that can draw and show slides is installed.
class MissingPresentationProgramException : public std::runtime_error {
public:
    MissingPresentationProgramException()
        : std::runtime_error("failed to CreateInstance: LibreOffice Impress is not installed")
    {
    }
};

}
