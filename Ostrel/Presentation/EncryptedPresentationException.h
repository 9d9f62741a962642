#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// A presentation that is locked with a password, which nothing here can open.
class EncryptedPresentationException : public Zorlin::InvalidFormatException {
public:
    EncryptedPresentationException()
        : InvalidFormatException("the presentation is encrypted")
    {
    }
};

}
