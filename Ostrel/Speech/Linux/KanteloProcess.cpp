#include "Ostrel/Speech/KanteloProcess.h"

#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/Link/Protocol.h"
#include "ZorlinCore/Files/FileIdentity.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Linux/SystemCall.h"
#include "ZorlinCore/Threads/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace Ostrel::Kantelo {

using namespace Zorlin;
using namespace std::chrono_literals;

namespace {

constexpr const char* ProgramName = "kantelo";
constexpr const char* InstallRecord = "uninstall/Kantelo_is1.toml";
/// How long a program has to end when it is asked to, and then when it is killed.
constexpr auto ExitTimeout = 2000ms;
constexpr auto KillTimeout = 1000ms;

/// Empty without a usable record.
Path ReadInstallLocation(const Path& record)
{
    if (!FileSystem::IsFile(record))
        return {};
    try {
        const auto values
            = Property::Value::ParseToml(FileSystem::ReadAllBytes(record, FileSystem::MaxSettingsFileBytes));
        return values.GetString("InstallLocation", "");
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

// Processes come and go while their folders are read, so no failure of that may throw: a process that cannot be read
// holds nothing of ours.
bool Holds(int processId, const FileIdentity& file)
{
    std::error_code error;
    const std::filesystem::path folder = "/proc/" + std::to_string(processId) + "/fd";
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (FileIdentity::Of(entry->path().native()) == file)
            return true;
    }
    return false;
}

/// Handles of the processes that hold the file, but for those that run our own program: this one, and any process of
/// ours that another thread of ours starts meanwhile, which holds all our descriptors until it runs its program, also
/// when it is the child of one that has already left. Each is held before it is asked about, so that a number that
/// passes meanwhile to another process is not taken for the one that held the file.
List<FileDescriptor> HoldHolders(const FileIdentity& file)
{
    const std::optional<FileIdentity> ourProgram = FileIdentity::Of("/proc/self/exe");
    List<FileDescriptor> handles;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator("/proc", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int id = std::atoi(name.c_str());
        FileDescriptor handle(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
        if (handle && FileIdentity::Of((entry->path() / "exe").native()) != ourProgram && Holds(id, file))
            handles.Add(std::move(handle));
    }
    return handles;
}

}

Path KanteloProcess::FindProgram()
{
    List<Path> folders = {ReadInstallLocation(FileSystem::GetLocalAppDataDirectory() / InstallRecord)};
    for (const Path& data : FileSystem::GetSystemDataDirectories())
        folders.Add(ReadInstallLocation(data / InstallRecord));
    folders.Add(FileSystem::GetExecutableDirectory());

    for (const Path& folder : folders) {
        if (folder.IsAbsolute() && FileSystem::IsFile(folder / ProgramName))
            return folder / ProgramName;
    }
    return {};
}

std::optional<KanteloProcess> KanteloProcess::Launch(std::chrono::milliseconds timeout)
{
    const Path program = FindProgram();
    if (program.IsEmpty())
        ZORLIN_THROW(StartKanteloFailedException("kantelo is not installed"));

    // The processes that come of the start hold the pipe's write end, unless they close it, as long as they live.
    std::array<int, 2> ends{};
    CheckedSystemCall([&] { return pipe2(ends.data(), O_CLOEXEC); });
    const FileDescriptor marker(ends[0]);
    FileDescriptor shared(ends[1]);
    const auto [exitCode, errors] = Process::Run({.arguments = {program.ToString(), "--detach", "--on-demand"},
                                                     .pipedDescriptor = STDERR_FILENO,
                                                     .sharedDescriptor = shared.Get(),
                                                     .isSilent = true},
        timeout);
    shared.Reset();

    KanteloProcess started(HoldHolders(FileIdentity::Of("/proc/self/fd/" + std::to_string(marker.Get())).value()));
    if (exitCode != 0)
        started.Terminate();
    if (!exitCode)
        ZORLIN_THROW(KanteloNotAnsweringException("kantelo does not answer: it did not start in time"));
    if (exitCode == TooFewFilesExitCode)
        ZORLIN_THROW(KanteloTooFewFilesException("kantelo did not start: " + errors.Trim()));
    if (exitCode != 0 && exitCode != AlreadyRunningExitCode)
        ZORLIN_THROW(StartKanteloFailedException("kantelo did not start: " + errors.Trim()));
    if (!errors.empty())
        ZORLIN_WARNING(errors.Trim());
    if (exitCode != 0)
        return std::nullopt;
    // A program that closed what it inherited ends by itself after its last client, as any other does.
    if (started.m_handles.empty())
        ZORLIN_WARNING("kantelo started, but left no process that is known as its own");
    return started;
}

// Unlike its number, a descriptor never comes to stand for another process.
KanteloProcess::KanteloProcess(int processId)
{
    if (FileDescriptor handle(static_cast<int>(syscall(SYS_pidfd_open, processId, 0))); handle)
        m_handles.Add(std::move(handle));
}

KanteloProcess::KanteloProcess(List<FileDescriptor> handles)
    : m_handles(std::move(handles))
{
}

void KanteloProcess::Keep()
{
    signal(SIGUSR1);
}

bool KanteloProcess::HasEnded() const
{
    return waitForEnd(0ms);
}

void KanteloProcess::Terminate()
{
    signal(SIGTERM);
    if (waitForEnd(ExitTimeout))
        return;
    signal(SIGKILL);
    waitForEnd(KillTimeout);
}

void KanteloProcess::WaitForEnd()
{
    if (!waitForEnd(ExitTimeout))
        Terminate();
}

void KanteloProcess::signal(int number) const
{
    for (const FileDescriptor& handle : m_handles)
        syscall(SYS_pidfd_send_signal, handle.Get(), number, nullptr, 0);
}

bool KanteloProcess::waitForEnd(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const FileDescriptor& handle : m_handles) {
        // The descriptor of a process becomes readable when it ends.
        pollfd exit{.fd = handle.Get(), .events = POLLIN};
        const auto remaining
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (poll(&exit, 1, static_cast<int>(std::max(remaining, 0ms).count())) == 0)
            return false;
    }
    return true;
}

}
