/*
 * Runs the tests with home, runtime and temporary folders of their own, cut off from the display
 * and sound server of the user's session.
 */
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);

    const Testing::TemporaryFolder home;
    const Testing::TemporaryFolder runtime;
    const Testing::TemporaryFolder temporary;
    setenv("HOME", home.GetPath().c_str(), true);
    setenv("XDG_RUNTIME_DIR", runtime.GetPath().c_str(), true);
    setenv("TMPDIR", temporary.GetPath().c_str(), true);
    // With these XDG folders unset, their defaults lie under HOME, and so in the temporary one.
    for (const char* name :
        {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "DISPLAY", "PULSE_SERVER"})
        unsetenv(name);

    return RUN_ALL_TESTS();
}
