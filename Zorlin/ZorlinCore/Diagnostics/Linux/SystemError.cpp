/*
 * Words errno values through the C and C++ libraries.
 */
#include "ZorlinCore/Diagnostics/SystemError.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <string.h>
#include <system_error>

namespace Zorlin {

String GetSystemErrorMessage(int errorNumber)
{
    // Null marks an unknown number, for which message() would still return a generic text.
    if (!strerrordesc_np(errorNumber))
        return {};
    return std::system_category().message(errorNumber) + "\n";
}

void ThrowIOException(int errorNumber)
{
    throw IOException(GetSystemErrorMessage(errorNumber), errorNumber);
}

}
