/*
 * Finds WebKit's functions by name in a library that is opened by the first call and stays open.
 */
#include "Ostrel/Web/Gtk/WebKitLibrary.h"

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

void* FindWebKitFunction(const char* name)
{
    // If opening throws, the static stays uninitialized and the next call tries again.
    static void* const library = require(dlopen("libwebkit2gtk-4.1.so.0", RTLD_LAZY));
    return require(dlsym(library, name));
}

}
