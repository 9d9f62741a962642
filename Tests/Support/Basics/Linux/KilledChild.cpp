#include "Tests/Support/Basics/KilledChild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Testing {

namespace {

// Whether every thread of this process but the calling one sleeps in the kernel, as one that waits for work does.
bool AreOtherThreadsAsleep()
{
    const std::string self = std::to_string(gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self)
            continue;
        std::string status;
        std::getline(std::ifstream(task.path() / "stat"), status);
        // The state follows the name, which is in parentheses and may hold any character.
        const size_t nameEnd = status.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < status.size() && status[nameEnd + 2] != 'S')
            return false;
    }
    return true;
}

// A copy has only the calling thread, but every lock that the others held as it was made, such as the memory
// allocator's while a thread that has just been started sets itself up; the copy would wait for it for ever. So the
// others are given time to settle, as a busy machine may start them slowly.
void waitForOtherThreadsToSleep()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!AreOtherThreadsAsleep() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}

bool RunInKilledChild(const std::function<void()>& work)
{
    waitForOtherThreadsToSleep();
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

ChildProcess::ChildProcess(const std::function<int()>& work)
{
    constexpr int Threw = 125;
    waitForOtherThreadsToSleep();
    m_id = fork();
    if (m_id == 0) {
        int answer = Threw;
        try {
            answer = work();
        } catch (...) {
        }
        _exit(answer);
    }
}

ChildProcess::~ChildProcess()
{
    Kill();
}

int ChildProcess::Wait()
{
    if (m_id <= 0)
        return -SIGKILL;
    int status = 0;
    while (waitpid(m_id, &status, 0) < 0 && errno == EINTR) { }
    m_id = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void ChildProcess::Kill()
{
    if (m_id <= 0)
        return;
    kill(m_id, SIGKILL);
    Wait();
}

std::unique_ptr<ChildProcess> StartSleepingProgram()
{
    int started[2] = {};
    if (pipe2(started, O_CLOEXEC) != 0)
        return nullptr;
    auto program = std::make_unique<ChildProcess>([&] {
        close(started[0]);
        // The pipe's end closes as the program starts, and tells so.
        execl("/bin/sleep", "sleep", "1000", nullptr);
        return 1;
    });
    close(started[1]);
    char byte = 0;
    const bool isStarted = read(started[0], &byte, 1) == 0;
    close(started[0]);
    std::string command;
    std::getline(std::ifstream("/proc/" + std::to_string(program->GetId()) + "/comm"), command);
    if (!isStarted || command != "sleep")
        return nullptr;
    return program;
}

}
