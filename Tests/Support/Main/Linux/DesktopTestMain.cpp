#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

// The thread sanitizer cannot see the lock-free lists through which the sound server's library recycles its memory.
// LibreOffice's client library has a race of its own.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:pa_iochannel_read_with_ancil_data\nrace:pa_mutex_new\nrace:pa_packet_new_data\nrace:pa_xmalloc\n"
           "race:libuno_sal\n";
}

int main(int argc, char** argv)
{
    char script[] = DESKTOP_SCRIPT;
    std::vector<char*> onDesktop{script};
    onDesktop.insert(onDesktop.end(), argv, argv + argc + 1);

    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests) || std::getenv("SPREVIK_DESKTOP"))
        return RUN_ALL_TESTS();

    execv(script, onDesktop.data());
    std::perror(script);
    return EXIT_FAILURE;
}
