# Every dependency comes from the system; Scripts/packages.txt names the packages.

find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# sprevik_find(<Name> <pkg-config module>...)
# Makes the modules available to every folder as the target PkgConfig::<Name>.
function(sprevik_find name)
    if(NOT TARGET PkgConfig::${name})
        pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
    endif()
endfunction()
