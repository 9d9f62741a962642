# The few kinds of target that the project has. A target owns every source below its folder.

include(GoogleTest)

function(sprevik_add_folders)
    foreach(folder IN LISTS ARGN)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(sprevik_add_nested_folders)
    file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    list(TRANSFORM lists REPLACE "/CMakeLists.txt$" "")
    sprevik_add_folders(${lists})
endfunction()

# The standard headers are compiled once and shared by all targets.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")
set(standard_headers
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <deque> <functional> <map> <memory> <mutex>
    <optional> <set> <span> <stdexcept> <string> <thread> <unordered_map> <variant> <vector> <fmt/format.h>)
add_library(StandardHeaders OBJECT "${PROJECT_BINARY_DIR}/Empty.cpp")
target_precompile_headers(StandardHeaders PRIVATE ${standard_headers})
add_library(TestHeaders OBJECT "${PROJECT_BINARY_DIR}/Empty.cpp")
target_precompile_headers(TestHeaders PRIVATE ${standard_headers} <gmock/gmock.h> <gtest/gtest.h>)
target_link_libraries(TestHeaders PRIVATE GTest::gmock)

# Under a sanitizer, every program carries the list of what to overlook in other people's libraries.
file(GLOB suppressions CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/Sanitizers/*.cpp")
add_library(Suppressions OBJECT ${suppressions})

# sprevik_share_headers(<Name> <folder>...): the target's folders become visible, by their paths from the top of the tree, to
# the target and to whatever links it, and nothing else of the tree does. So a header of a library that a target does not
# link is not found, and the compiler names it: link that library, or include something else.
function(sprevik_share_headers name)
    set(includes "${PROJECT_BINARY_DIR}/Includes/${name}")
    foreach(folder IN LISTS ARGN)
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE path)
        # The framework's headers are named without "Zorlin/": "ZorlinCore/Text/String.h".
        string(REGEX REPLACE "^Zorlin/" "" path "${path}")
        cmake_path(GET path PARENT_PATH parent)
        file(MAKE_DIRECTORY "${includes}/${parent}")
        file(CREATE_LINK "${folder}" "${includes}/${path}" SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC "${includes}")
endfunction()

# Gives a target its sources: those named in SOURCES, else all below FOLDERS, else all below the current folder.
function(sprevik_set_up_target name headers)
    cmake_parse_arguments(arg "" "" "SOURCES;FOLDERS" ${ARGN})
    if(NOT arg_FOLDERS)
        set(arg_FOLDERS "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    list(TRANSFORM arg_FOLDERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
    if(NOT arg_SOURCES)
        list(TRANSFORM arg_FOLDERS APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
        file(GLOB_RECURSE arg_SOURCES CONFIGURE_DEPENDS ${patterns})
    endif()
    if(NOT arg_SOURCES)
        set(arg_SOURCES "${PROJECT_BINARY_DIR}/Empty.cpp")
    endif()
    target_sources(${name} PRIVATE ${arg_SOURCES})
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/(Tests|Benchmarks)(/|$)")
        # Tests and benchmarks stand above every layer.
        target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/Zorlin")
    else()
        sprevik_share_headers(${name} ${arg_FOLDERS})
    endif()
    target_precompile_headers(${name} REUSE_FROM ${headers})
    get_target_property(type ${name} TYPE)
    if(SPREVIK_SANITIZERS AND type STREQUAL "EXECUTABLE")
        target_link_libraries(${name} PRIVATE Suppressions)
    endif()
endfunction()

# sprevik_add_library(<Name> [FOLDERS <folder>... | SOURCES <file>...]); follow it with target_link_libraries.
function(sprevik_add_library name)
    add_library(${name} STATIC)
    sprevik_set_up_target(${name} StandardHeaders ${ARGN})
endfunction()

# sprevik_add_program(<Name> [FOLDERS ... | SOURCES ...]): a program in build/bin.
function(sprevik_add_program name)
    add_executable(${name})
    sprevik_set_up_target(${name} StandardHeaders ${ARGN})
endfunction()

# sprevik_add_test_library(<Name> [FOLDERS ... | SOURCES ...]): fixtures that several test programs share.
function(sprevik_add_test_library name)
    add_library(${name} STATIC)
    sprevik_set_up_target(${name} TestHeaders ${ARGN})
    target_link_libraries(${name} PUBLIC TestSupport)
endfunction()

# sprevik_add_tests(<Name> LABEL <label> [DESKTOP [SCREEN <suite> <width>x<height> ...]] [PROCESSORS <n>]
#     [TIMEOUT <seconds>] [FOLDERS ... | SOURCES ...])
# A GoogleTest program in build/bin, beside the programs and resources that it uses. Each test runs in a process and a
# home folder of its own; with DESKTOP also on its own display and sound server. That display is of the default size
# of Scripts/desktop, and of the size that SCREEN names for the tests of each suite that it names. PROCESSORS keeps other tests off
# that many cores, for tests that measure real time.
function(sprevik_add_tests name)
    cmake_parse_arguments(test "DESKTOP" "LABEL;PROCESSORS;TIMEOUT" "SCREEN" ${ARGN})
    if(NOT test_PROCESSORS)
        set(test_PROCESSORS 1)
    endif()
    if(NOT test_TIMEOUT)
        set(test_TIMEOUT 240)
    endif()
    add_executable(${name})
    sprevik_set_up_target(${name} TestHeaders ${test_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE $<IF:$<BOOL:${test_DESKTOP}>,DesktopTestMain,TestMain> TestSupport)
    set(properties LABELS ${test_LABEL} PROCESSORS ${test_PROCESSORS} TIMEOUT ${test_TIMEOUT})
    set(others "")
    set(screened "")
    list(LENGTH test_SCREEN screenCount)
    if(screenCount GREATER 0)
        math(EXPR lastScreen "${screenCount} - 1")
        foreach(index RANGE 0 ${lastScreen} 2)
            math(EXPR sizeIndex "${index} + 1")
            list(GET test_SCREEN ${index} suite)
            list(GET test_SCREEN ${sizeIndex} size)
            gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                TEST_FILTER "${suite}.*" PROPERTIES ${properties} ENVIRONMENT SPREVIK_SCREEN=${size})
            list(APPEND screened "${suite}.*")
        endforeach()
        list(JOIN screened ":" screenedFilter)
        set(others TEST_FILTER "-${screenedFilter}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${others}
        PROPERTIES ${properties})
    if(NOT TARGET tests-${test_LABEL})
        add_custom_target(tests-${test_LABEL})
    endif()
    add_dependencies(tests-${test_LABEL} ${name})
endfunction()

# sprevik_add_benchmark(<area> [FOLDERS ... | SOURCES ...]): the target bench-<area>, which Scripts/bench <area> runs.
function(sprevik_add_benchmark area)
    add_executable(bench-${area} EXCLUDE_FROM_ALL)
    sprevik_set_up_target(bench-${area} StandardHeaders ${ARGN})
    target_link_libraries(bench-${area} PRIVATE BenchmarkSupport)
    add_dependencies(benchmarks bench-${area})
endfunction()
