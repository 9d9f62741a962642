#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// A file that was to be a presentation but cannot be read as one: damaged, or of another kind.
class DamagedPresentationException : public Zorlin::InvalidFormatException {
public:
    explicit DamagedPresentationException(Zorlin::StringRef detail = {})
        : InvalidFormatException(detail.empty()
                ? Zorlin::String("the file is damaged or is not a presentation")
                : Zorlin::String::Format("the file is damaged or is not a presentation: {}", detail))
    {
    }
};

}
