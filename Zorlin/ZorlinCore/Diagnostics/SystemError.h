#pragma once

#include "ZorlinCore/Text/String.h"

namespace Zorlin {

/// The operating system's text for an error number (errno), ending in a line break; empty for an unknown number.
String GetSystemErrorMessage(int errorNumber);

/// Throws IOException with that text and the number, without a log line.
[[noreturn]] void ThrowIOException(int errorNumber);

}
