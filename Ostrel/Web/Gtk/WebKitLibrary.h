#pragma once

#include <webkit2/webkit2.h>

namespace Ostrel {

/// Loads WebKit unless it is loaded, and finds one of its functions. Throws Zorlin::UnsupportedException.
void* FindWebKitFunction(const char* name);

}

/// Stands for a function of WebKit. Linking the library, and the dozens that it needs, would slow every start of the
/// program, so it is loaded with the first web window.
#define WEBKIT(function) reinterpret_cast<decltype(&function)>(::Ostrel::FindWebKitFunction(#function))
