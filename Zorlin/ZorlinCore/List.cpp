#include "ZorlinCore/List.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin::Detail {

void ThrowOutOfRange(const char* message)
{
    throw OutOfRangeException(message);
}

}
