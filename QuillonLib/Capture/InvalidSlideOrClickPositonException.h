#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Quillon {

/// The slide show does not stand where the script of the recording expects it. what() explains that to the user.
class InvalidSlideOrClickPositonException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "The position of slides or clicks is invalid."; }
};

}
