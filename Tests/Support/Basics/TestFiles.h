#pragma once

#include <string>
#include <string_view>

namespace Testing {

// A path below the folder of the built programs and their resources.
std::string GetBuiltPath(std::string_view name);

// A path below the outside test data that SPREVIK_TEST_DATA names; empty without it.
std::string GetTestDataPath(std::string_view name);

}

#define SKIP_WITHOUT_TEST_DATA()                                                                                       \
    if (::Testing::GetTestDataPath(".").empty())                                                                       \
    GTEST_SKIP() << "SPREVIK_TEST_DATA is not set"
