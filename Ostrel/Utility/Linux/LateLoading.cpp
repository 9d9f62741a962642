/*
 * Opens a shared library and looks up a function in it, turning a null from either step into an
 * exception with the loader's text.
 */
#include "Ostrel/Utility/LateLoading.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <dlfcn.h>

namespace Ostrel {

namespace {

void* require(void* loaded)
{
    if (!loaded)
        ZORLIN_THROW(Zorlin::UnsupportedException(dlerror()));
    return loaded;
}

}

void* FindLateFunction(const char* library, const char* name)
{
    // The handle is never closed, so the address stays valid.
    return require(dlsym(require(dlopen(library, RTLD_LAZY)), name));
}

}
