/*
 * Builds the message of a failed call from the caller's context and either the system's text for
 * the code or a reason passed in.
 */
#include "Ostrel/Utility/HrException.h"

#include "ZorlinCore/Diagnostics/SystemError.h"

#include <climits>
#include <cstdlib>

namespace Ostrel {

using Zorlin::String;
using Zorlin::StringRef;

static String describe(int code, StringRef context, StringRef reason)
{
    // Without a reason the code is shown instead: -2 gives "0xFFFFFFFE: {context}".
    if (reason.IsEmpty())
        return String::Format("0x{:X}: {}", static_cast<unsigned>(code), context);
    return String::Format("{}: {}", context, reason);
}

// INT_MIN has no positive counterpart in an int, so it is kept away from std::abs.
HrException::HrException(int code, StringRef context)
    : HrException(code, context, Zorlin::GetSystemErrorMessage(code == INT_MIN ? code : std::abs(code)).TrimEnd())
{
}

HrException::HrException(int code, StringRef context, StringRef reason)
    : SystemCallException(describe(code, context, reason), code)
{
}

}
