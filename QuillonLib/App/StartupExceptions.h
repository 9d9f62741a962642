#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// The sound output could not be created, opened or started.
class SoundOutException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "sound out exception"; }
};

}

namespace Quillon {

/// The presentation program is missing or does not tell its version.
class FailedToConnectPPTException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "failed to connect PowerPoint"; }
};

}
