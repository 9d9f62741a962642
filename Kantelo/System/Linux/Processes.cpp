#include "Kantelo/System/Processes.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/ScopeGuard.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Kantelo {

namespace {

volatile std::sig_atomic_t isEndRequested = 0;
volatile std::sig_atomic_t isStayRequested = 0;

// A real-time signal, unlike the others, is queued, and carries its sender's id and a value. Workers that ask at once
// wait in these slots. One that finds none free is told that the program stays, as is one that is not answered.
constexpr std::size_t LeaveRequestSlots = 16;
// Atomic, since the handler may run on another thread than the one that takes the requests; lock-free, so that the
// handler may use them.
std::atomic<int> leaveRequests[LeaveRequestSlots] = {};
std::atomic<int> leaveRequestOverflow = 0;
static_assert(std::atomic<int>::is_always_lock_free);

int GetLeaveSignal()
{
    return SIGRTMIN;
}

int Check(int result)
{
    if (result < 0)
        Zorlin::ThrowIOException(errno);
    return result;
}

// 0 for a process that has gone meanwhile.
int readParentId(const std::filesystem::path& process)
{
    std::ifstream stat(process / "stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // The name in parentheses may hold anything; the state and the parent's id follow its last parenthesis.
    const auto nameEnd = line.rfind(')');
    char state = 0;
    int parentId = 0;
    if (nameEnd == std::string::npos || std::sscanf(line.c_str() + nameEnd + 1, " %c %d", &state, &parentId) != 2)
        return 0;
    return parentId;
}

void HandleEndSignals(void (*handler)(int))
{
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, handler);
}

pid_t RunChild(const std::function<bool()>& work)
{
    const pid_t parent = getpid();
    if (const pid_t child = Check(fork()))
        return child;

    bool succeeded = false;
    try {
        HandleEndSignals(SIG_DFL);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        succeeded = getppid() == parent && work();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    // The parent's objects are not ours to destroy.
    _exit(succeeded ? EXIT_SUCCESS : EXIT_FAILURE);
}

}

void StartWorker(const std::function<void()>& work)
{
    RunChild([&] {
        work();
        return true;
    });
}

void ForgetWorkers()
{
    std::signal(SIGCHLD, SIG_IGN);
}

bool HasWorkers()
{
    return waitpid(-1, nullptr, WNOHANG) >= 0;
}

void WaitForWorkers()
{
    while (wait(nullptr) > 0 || errno == EINTR) { }
}

int CountWorkers(int processId)
{
    int count = 0;
    // Processes come and go while the folder is read, so no failure of it may throw.
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator("/proc", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (name.find_first_not_of("0123456789") == std::string::npos && readParentId(entry->path()) == processId)
            ++count;
    }
    return count;
}

bool IsOwnWorker(int processId)
{
    return processId > 0 && readParentId("/proc/" + std::to_string(processId)) == getpid();
}

bool TryInChild(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& trial)
{
    using namespace std::chrono;
    const auto left = duration_cast<microseconds>(deadline - steady_clock::now());
    if (left <= microseconds::zero())
        return false;
    // A forgotten child leaves no status.
    const Zorlin::ScopeGuard restore([previous = std::signal(SIGCHLD, SIG_DFL)] { std::signal(SIGCHLD, previous); });
    const pid_t child = RunChild([&] {
        const rlimit noCoreFile{};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        // The timer's signal ends the child.
        const itimerval timer{.it_interval = {},
            .it_value = {.tv_sec = static_cast<time_t>(left.count() / 1'000'000),
                .tv_usec = static_cast<suseconds_t>(left.count() % 1'000'000)}};
        setitimer(ITIMER_REAL, &timer, nullptr);
        return trial();
    });
    int status = 0;
    return TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == EXIT_SUCCESS;
}

void RequireOpenFiles(int needed)
{
    rlimit limit{};
    Check(getrlimit(RLIMIT_NOFILE, &limit));
    const auto wanted = static_cast<rlim_t>(needed);
    if (limit.rlim_cur < wanted && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        Check(setrlimit(RLIMIT_NOFILE, &limit));
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(needed)) {
        throw TooFewFilesError(fmt::format(
            "it may open {} files at once (ulimit -n), fewer than the {} that it needs", limit.rlim_cur, needed));
    }
}

void Detach()
{
    int ends[2];
    Check(pipe(ends));
    const Zorlin::FileDescriptor reader(ends[0]);
    Zorlin::FileDescriptor writer(ends[1]);

    if (Check(fork()) > 0) {
        // The caller may end our process group once we exit, so wait until the child has left it.
        writer.Reset();
        char nothing = 0;
        TEMP_FAILURE_RETRY(read(reader.Get(), &nothing, 1));
        _exit(EXIT_SUCCESS);
    }

    setsid();
    Check(chdir("/"));
    const Zorlin::FileDescriptor nowhere(Check(open("/dev/null", O_RDWR)));
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(nowhere.Get(), descriptor);
}

void CatchEndRequests()
{
    HandleEndSignals([](int) { isEndRequested = 1; });
}

bool IsEndRequested()
{
    return isEndRequested != 0;
}

void CatchStayRequests()
{
    std::signal(SIGUSR1, [](int) { isStayRequested = 1; });
}

bool IsStayRequested()
{
    return isStayRequested != 0;
}

void CatchLeaveRequests()
{
    struct sigaction action { };
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = [](int, siginfo_t* info, void*) {
        for (std::atomic<int>& slot : leaveRequests) {
            if (int empty = 0; slot.compare_exchange_strong(empty, info->si_pid))
                return;
        }
        leaveRequestOverflow = info->si_pid;
    };
    sigemptyset(&action.sa_mask);
    Check(sigaction(GetLeaveSignal(), &action, nullptr));
}

int TakeLeaveRequest()
{
    for (std::atomic<int>& slot : leaveRequests) {
        if (const int asker = slot.exchange(0); asker != 0)
            return asker;
    }
    // Its asker has the answer that a program that stays gives, and asks again if it wants.
    if (const int asker = leaveRequestOverflow.exchange(0); asker != 0)
        AnswerLeaveRequest(asker, false);
    return 0;
}

void AnswerLeaveRequest(int askerId, bool leaves)
{
    sigqueue(askerId, GetLeaveSignal(), {.sival_int = leaves ? 1 : 0});
}

bool AskToLeave(int processId, std::chrono::milliseconds timeout)
{
    // Blocked, the answer waits for sigtimedwait however soon it comes.
    sigset_t answer;
    sigemptyset(&answer);
    sigaddset(&answer, GetLeaveSignal());
    Check(sigprocmask(SIG_BLOCK, &answer, nullptr));
    Check(sigqueue(processId, GetLeaveSignal(), {.sival_int = 0}));

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        const auto remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        const timespec wait{.tv_sec = static_cast<time_t>(remaining.count() / 1'000'000'000),
            .tv_nsec = static_cast<long>(remaining.count() % 1'000'000'000)};
        siginfo_t info{};
        if (sigtimedwait(&answer, &info, &wait) == GetLeaveSignal() && info.si_pid == processId)
            return info.si_value.sival_int != 0;
    }
    return false;
}

}
