/*
 * Runs the tests if SPREVIK_DESKTOP is set or they are only listed, and otherwise hands the
 * command line to a script.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    char script[] = DESKTOP_SCRIPT;
    std::vector<char*> onDesktop{script};
    // Copied before InitGoogleMock strips its flags, and with argv's closing null, which execv
    // needs.
    onDesktop.insert(onDesktop.end(), argv, argv + argc + 1);

    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests) || std::getenv("SPREVIK_DESKTOP"))
        return RUN_ALL_TESTS();

    execv(script, onDesktop.data());
    std::perror(script);
    return EXIT_FAILURE;
}
