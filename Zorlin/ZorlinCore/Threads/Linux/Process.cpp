#include "ZorlinCore/Threads/Process.h"

#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Linux/SystemCall.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Linux/Spawn.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Zorlin {

namespace {

using Pipe = std::array<FileDescriptor, 2>;

Pipe createPipe()
{
    std::array<int, 2> ends{};
    CheckedSystemCall([&] { return pipe2(ends.data(), O_CLOEXEC); });
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

/// Has the kernel kill the group when either end of the pipe is closed. We hold both, so that happens when our
/// process ends, however it does. Unlike the parent-death signal, this reaches the child's own children and does
/// not depend on the thread that started it.
void killGroupOnClose(const Pipe& lifeline, pid_t group)
{
    for (const FileDescriptor& end : lifeline) {
        CheckedSystemCall([&] { return fcntl(end.Get(), F_SETOWN, -group); });
        CheckedSystemCall([&] { return fcntl(end.Get(), F_SETSIG, SIGKILL); });
        CheckedSystemCall([&] { return fcntl(end.Get(), F_SETFL, O_ASYNC); });
    }
}

void reap(pid_t id)
{
    TEMP_FAILURE_RETRY(waitpid(id, nullptr, 0));
}

/// Leaves the ended process unreaped, so that its number cannot pass to another while we may still signal it.
std::optional<int> peekExitCode(pid_t id)
{
    constexpr int SignalExitCodeBase = 128;
    siginfo_t info{};
    CheckedSystemCall([&] { return waitid(P_PID, id, &info, WEXITED | WNOHANG | WNOWAIT); });
    if (info.si_pid == 0)
        return std::nullopt;
    return info.si_code == CLD_EXITED ? info.si_status : SignalExitCodeBase + info.si_status;
}

bool isExecutable(const Path& path)
{
    return FileSystem::IsFile(path) && access(path.c_str(), X_OK) == 0;
}

}

class Process::Deadline {
public:
    explicit Deadline(Duration timeout)
        : m_timeout(timeout)
    {
    }

    Duration GetRemaining() const
    {
        const auto elapsed = std::chrono::floor<Duration>(std::chrono::steady_clock::now() - m_start);
        return std::max(m_timeout - elapsed, Duration::zero());
    }

    bool HasPassed() const { return GetRemaining() == Duration::zero(); }

    /// Waits for a short while at most, so callers check their condition again. A closed descriptor only sleeps.
    bool PollReadable(const FileDescriptor& descriptor) const
    {
        constexpr Duration LongestPoll(100);
        pollfd request{descriptor.Get(), POLLIN, 0};
        return poll(&request, 1, static_cast<int>(std::min(GetRemaining(), LongestPoll).count())) > 0;
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    Duration m_timeout;
};

Process::Process(const ProcessOptions& options)
    : m_lifeline(createPipe())
{
    auto [readEnd, writeEnd] = options.pipedDescriptor ? createPipe() : Pipe();
    m_pipe = std::move(readEnd);
    m_id = SpawnProcess(options, writeEnd, SpawnGroup::OwnGroup);

    ScopeGuard abandon([this] {
        signalGroup(SIGKILL);
        reap(m_id);
    });
    killGroupOnClose(m_lifeline, m_id);
    abandon.Dismiss();

    // Where the system refuses this, waiting falls back on polling.
    m_exitNotifier.Reset(static_cast<int>(syscall(SYS_pidfd_open, m_id, 0)));
}

Process::~Process()
{
    signalGroup(SIGKILL);
    reap(m_id);
}

void Process::StartDetached(const ProcessOptions& options)
{
    std::thread(reap, SpawnProcess(options, {}, SpawnGroup::OwnSession)).detach();
}

Process::Result Process::Run(ProcessOptions options, Duration timeout)
{
    options.pipedDescriptor = options.pipedDescriptor.value_or(STDOUT_FILENO);
    const Deadline deadline(timeout);
    Process process(options);
    String output = process.ReadToEnd(deadline.GetRemaining());
    return {process.Wait(deadline.GetRemaining()), std::move(output)};
}

Path Process::FindProgram(StringRef name)
{
    if (name.Contains("/"))
        return isExecutable(name) ? FileSystem::GetAbsolutePath(name) : Path();

    for (const Path directory : GetEnvironmentVariable("PATH").value_or("/usr/local/bin:/usr/bin:/bin").Split(":")) {
        // A relative entry would run whatever lies in the folder that we happen to be in.
        if (directory.IsAbsolute() && isExecutable(directory / name))
            return directory / name;
    }
    return {};
}

int Process::GetCurrentId()
{
    return getpid();
}

std::optional<String> Process::GetEnvironmentVariable(const String& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<String>(value) : std::nullopt;
}

std::optional<int> Process::Wait(Duration timeout)
{
    const Deadline deadline(timeout);
    while (true) {
        if (const auto exitCode = peekExitCode(m_id); exitCode || deadline.HasPassed())
            return exitCode;
        deadline.PollReadable(m_exitNotifier);
    }
}

void Process::Terminate(Duration grace)
{
    signalGroup(SIGTERM);
    Wait(grace);
    Kill();
}

void Process::Kill()
{
    signalGroup(SIGKILL);
    Wait();
}

void Process::signalGroup(int signal) const
{
    // The process may have moved to another group.
    if (getpgid(m_id) != m_id)
        kill(m_id, signal);
    kill(-m_id, signal);
}

std::optional<String> Process::ReadLine(Duration timeout)
{
    const Deadline deadline(timeout);
    while (!m_received.Contains("\n") && receive(deadline)) { }

    const auto lineFeed = m_received.find('\n');
    if (lineFeed != String::npos) {
        String line = m_received.substr(0, lineFeed);
        m_received.erase(0, lineFeed + 1);
        return line;
    }
    if (m_pipe || m_received.empty())
        return std::nullopt;
    return std::exchange(m_received, {});
}

String Process::ReadToEnd(Duration timeout)
{
    const Deadline deadline(timeout);
    while (receive(deadline)) { }
    return std::exchange(m_received, {});
}

/// Takes what has arrived, and tells whether it is worth waiting for more.
bool Process::receive(const Deadline& deadline)
{
    if (m_pipe && deadline.PollReadable(m_pipe)) {
        std::array<char, 16 * 1024> chunk;
        const auto count = CheckedSystemCall([&] { return read(m_pipe.Get(), chunk.data(), chunk.size()); });
        m_received.append(chunk.data(), static_cast<std::size_t>(count));
        if (count == 0)
            m_pipe.Reset();
    }
    return m_pipe && !deadline.HasPassed();
}

}
