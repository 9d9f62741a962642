#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Quillon::Setup {

/// The user has kept the main program running, or has declined to give an administrator's rights.
class SetupCanceledException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "Cancelled"; }
};

}
