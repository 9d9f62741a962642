#include "Ostrel/Speech/KanteloProcess.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using Ostrel::Kantelo::KanteloProcess;

// A program that has ended is no longer ours to end, also when it was gone before we could hold it.
TEST(KanteloProcess, HasEndedOnceItsProcessIsGone)
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    const KanteloProcess running(child);
    EXPECT_FALSE(running.HasEnded());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(running.HasEnded());
    EXPECT_TRUE(KanteloProcess(child).HasEnded());
}

}
