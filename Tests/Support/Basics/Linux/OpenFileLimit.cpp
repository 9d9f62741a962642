/*
 * Lowers the soft limit of descriptors to the lowest free number, and puts the former limit back
 * at the end.
 */
#include "Tests/Support/Basics/OpenFileLimit.h"

#include <sys/resource.h>
#include <unistd.h>

namespace Testing {

NoMoreOpenFiles::NoMoreOpenFiles()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    m_usualLimit = limit.rlim_cur;
    // The lowest free descriptor: none can be opened from here on.
    const int lowest = dup(0);
    close(lowest);
    // The limit is one above the highest number allowed: with 0 to 4 open, dup gives 5, and a
    // limit of 5 refuses 5.
    limit.rlim_cur = static_cast<rlim_t>(lowest);
    setrlimit(RLIMIT_NOFILE, &limit);
}

NoMoreOpenFiles::~NoMoreOpenFiles()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_usualLimit);
    setrlimit(RLIMIT_NOFILE, &limit);
}

}
