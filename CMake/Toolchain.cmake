# Language level, warnings, sanitizers and the tools that keep builds fast.

set(SPREVIK_SANITIZERS "" CACHE STRING "Comma-separated list for -fsanitize")
option(SPREVIK_FUZZ "Build the libFuzzer targets" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# Designated initialisers leave members out on purpose.
add_compile_options(-pthread -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these inside the standard library's own inlined code.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
        -Wno-stringop-overread)
endif()

if(SPREVIK_SANITIZERS)
    add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fno-sanitize-recover=all -fsanitize=${SPREVIK_SANITIZERS})
    add_link_options(-fsanitize=${SPREVIK_SANITIZERS})
    # Ptr's count is not atomic: these builds check that each object's count changes on one thread at a time.
    add_compile_definitions(ZORLIN_CHECK_OWNER_THREAD)
elseif(NOT CMAKE_BUILD_TYPE)
    add_compile_options(-O2)
endif()

find_program(MOLD mold)
if(MOLD)
    # Page-aligned segments: otherwise mold 1.10 can start the read-only part after relocation inside a page that no segment
    # maps when the only thread-local data is one byte, and the loader refuses the program.
    add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Paths are made relative to the checkout, so that every clone shares one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
endif()
