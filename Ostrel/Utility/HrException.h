#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// A failed call into the system or a media library. Its message is "{context}: {reason}", in what() as well, which is
/// all that most handlers show to the user.
class HrException : public Zorlin::SystemCallException {
public:
    /// `code` is a system error number, of either sign.
    HrException(int code, Zorlin::StringRef context);
    /// For a library that has error codes and texts of its own.
    HrException(int code, Zorlin::StringRef context, Zorlin::StringRef reason);

    const char* GetMessageText() const override { return what(); }
};

}
