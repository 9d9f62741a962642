#pragma once

#include "Tests/Support/Basics/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>

// Gives each test empty user folders, also when several run in one process.
class PrivateHome : public testing::Test {
protected:
    PrivateHome() { setenv("HOME", Home.GetPath().c_str(), true); }
    ~PrivateHome() override { setenv("HOME", m_previous.c_str(), true); }

    const Testing::TemporaryFolder Home;

private:
    const std::string m_previous = std::getenv("HOME");
};
