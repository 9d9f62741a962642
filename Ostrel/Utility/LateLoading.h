#pragma once

namespace Ostrel {

/// Loads a shared library for good, and finds a function in it or in those that it needs.
/// Throws Zorlin::UnsupportedException.
void* FindLateFunction(const char* library, const char* name);

}

/// Stands for a function of a library that is loaded when it is first needed. That is for the few libraries that
/// bring dozens of others with them: linking those would slow every start of the program.
#define OSTREL_LATE_FUNCTION(library, function)                                                                        \
    [] {                                                                                                               \
        static void* const address = ::Ostrel::FindLateFunction(library, #function);                                   \
        return reinterpret_cast<decltype(&(function))>(address);                                                       \
    }()
