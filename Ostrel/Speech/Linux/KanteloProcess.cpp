#include "Ostrel/Speech/KanteloProcess.h"

#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/Link/Protocol.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace Ostrel::Kantelo {

using namespace Zorlin;

namespace {

constexpr const char* ProgramName = "kantelo";
constexpr const char* InstallRecord = "uninstall/Kantelo_is1.toml";
constexpr int ExitTimeoutMilliseconds = 2000;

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

bool KanteloProcess::Launch(std::chrono::milliseconds timeout)
{
    const Path program = FindProgram();
    if (program.IsEmpty())
        ZORLIN_THROW(StartKanteloFailedException("kantelo is not installed"));

    const auto [exitCode, errors] = Process::Run({.arguments = {program.ToString(), "--detach", "--on-demand"},
                                                     .pipedDescriptor = STDERR_FILENO,
                                                     .isSilent = true},
        timeout);
    if (!exitCode)
        ZORLIN_THROW(KanteloNotAnsweringException("kantelo does not answer: it did not start in time"));
    if (exitCode != 0 && exitCode != AlreadyRunningExitCode)
        ZORLIN_THROW(StartKanteloFailedException("kantelo did not start: " + errors.Trim()));
    if (!errors.empty())
        ZORLIN_WARNING(errors.Trim());
    return exitCode == 0;
}

// Unlike its number, a descriptor never comes to stand for another process.
KanteloProcess::KanteloProcess(int processId)
    : m_handle(static_cast<int>(syscall(SYS_pidfd_open, processId, 0)))
{
}

void KanteloProcess::Keep()
{
    syscall(SYS_pidfd_send_signal, m_handle.Get(), SIGUSR1, nullptr, 0);
}

bool KanteloProcess::HasEnded() const
{
    // The descriptor of a process becomes readable when it ends.
    pollfd exit{.fd = m_handle.Get(), .events = POLLIN};
    return !m_handle || poll(&exit, 1, 0) != 0;
}

void KanteloProcess::Terminate()
{
    if (syscall(SYS_pidfd_send_signal, m_handle.Get(), SIGTERM, nullptr, 0) != 0)
        return;
    pollfd exit{.fd = m_handle.Get(), .events = POLLIN};
    poll(&exit, 1, ExitTimeoutMilliseconds);
}

}
