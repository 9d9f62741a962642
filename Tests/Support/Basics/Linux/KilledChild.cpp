#include "Tests/Support/Basics/KilledChild.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

bool RunInKilledChild(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        raise(SIGKILL);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}
