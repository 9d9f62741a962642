#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/KanteloProcess.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace {

using namespace Ostrel::Kantelo;
using namespace std::chrono_literals;

pid_t StartIdleChild()
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        pause();
        _exit(0);
    }
    return child;
}

// A program that has ended is no longer ours to end, also when it was gone before we could hold it.
TEST(KanteloProcess, HasEndedOnceItsProcessIsGone)
{
    const pid_t child = StartIdleChild();
    ASSERT_GT(child, 0);
    const KanteloProcess running(child);
    EXPECT_FALSE(running.HasEnded());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(running.HasEnded());
    EXPECT_TRUE(KanteloProcess(child).HasEnded());
}

using KanteloLaunch = Testing::SpeechTest;

// Another thread of ours may start a program while the speech program starts, and that program's process holds all
// our descriptors until it runs the program. It is not the speech program's, and is not ended with it.
TEST_F(KanteloLaunch, AChildOfOursThatStartsMeanwhileIsNotTakenForTheProgram)
{
    Testing::InstallSpeechProgram(
        Zorlin::String::Format("exec '{}' lingering", Testing::GetBuiltPath("StandInSpeech")));
    pid_t child = 0;
    std::jthread starting([&] {
        if (Testing::WaitUntil([] { return !Testing::ListProcessesOfThisTest().empty(); }))
            child = StartIdleChild();
    });
    EXPECT_THROW(KanteloProcess::Launch(2s), KanteloNotAnsweringException);
    starting.join();

    ASSERT_GT(child, 0);
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(Testing::ListProcessesOfThisTest().empty());
}

}
