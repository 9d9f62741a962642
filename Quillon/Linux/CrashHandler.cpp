#include "Quillon/Linux/CrashHandler.h"

#include "QuillonLib/App/LogFolder.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/App/Version.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/DateTime.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/SignalStack.h"
#include "ZorlinGUI/Native/Application.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstring>

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr int CrashExitCode = 255;
constexpr int MaxFrames = 128;
constexpr std::array FatalSignals = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP};

/// All that the handler needs. It is made beforehand and never destroyed, since a crash can also come during exit.
struct Prepared {
    String Title;
    Path DumpFolder;
    Path DumpFile;
    Path Program;
    SignalStack MainThreadStack;
};

const Prepared* prepared = nullptr;
std::atomic<pid_t> crashedThread = 0;
std::atomic<bool> hasDumpFile = false;

// From here to InstallCrashHandler, the code runs in a signal handler: it must neither allocate nor take a lock.

void writeText(int file, std::string_view text)
{
    // A failure leaves nothing else to do.
    [[maybe_unused]] const auto written = write(file, text.data(), text.size());
}

void writeNumber(int file, std::uintptr_t number, int base)
{
    std::array<char, 24> digits{};
    writeText(file, {digits.begin(), std::to_chars(digits.begin(), digits.end(), number, base).ptr});
}

void WriteCrashDump(int file, const siginfo_t& info)
{
    writeText(file, prepared->Title);
    writeText(file, "\nSignal: SIG");
    writeText(file, sigabbrev_np(info.si_signo));
    // Only a signal that the processor has raised comes with an address.
    if (info.si_code > 0) {
        writeText(file, "\nAddress: 0x");
        writeNumber(file, reinterpret_cast<std::uintptr_t>(info.si_addr), 16);
    }
    writeText(file, "\nThread: ");
    writeNumber(file, gettid(), 10);
    writeText(file, "\nBacktrace:\n");

    std::array<void*, MaxFrames> frames{};
    backtrace_symbols_fd(frames.data(), backtrace(frames.data(), MaxFrames), file);
}

/// The standard error stream stands in for a file that cannot be made.
int openDumpFile()
{
    mkdir(prepared->DumpFolder.c_str(), S_IRWXU);
    const int file = open(prepared->DumpFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    hasDumpFile = file >= 0;
    return hasDumpFile ? file : STDERR_FILENO;
}

void startReporter()
{
    // Unlike fork, _Fork runs no handlers, which might wait for a lock that the crash has left taken.
    if (_Fork() != 0)
        return;
    closefrom(STDERR_FILENO + 1);
    const char* const arguments[] = {prepared->Program.c_str(), ReportCrashOption, prepared->DumpFile.c_str(), nullptr};
    execve(arguments[0], const_cast<char* const*>(arguments), environ);
    _exit(CrashExitCode);
}

void handleFatalSignal(int, siginfo_t* info, void*)
{
    pid_t first = 0;
    if (crashedThread.compare_exchange_strong(first, gettid()))
        WriteCrashDump(openDumpFile(), *info);
    // Another thread is writing the dump. On this one, the walk of a ruined stack has crashed, and the dump ends there.
    while (first != 0 && first != gettid())
        pause();

    if (hasDumpFile)
        startReporter();
    _exit(CrashExitCode);
}

}

void InstallCrashHandler(const InitParams& params)
{
    const String title = String::Format("{}-{}", params.Name, FormatVersion(params.Version));
    const DateTime now = DateTime::Now();
    const String fileName = String::Format("{}-{:04}{:02}{:02}-{:02}{:02}{:02}.dmp", title, now.year, now.month,
        now.day, now.hour, now.minute, now.second);
    const Path folder = GetLogFolder(params.Name) / "dump";
    prepared = new Prepared{title, folder, folder / fileName, FileSystem::GetExecutablePath()};
    try {
        FileSystem::CreateDirectories(folder);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }

    // The first backtrace loads the unwinder, which allocates.
    void* frame = nullptr;
    backtrace(&frame, 1);

    struct sigaction action { };
    action.sa_sigaction = handleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
}

void ReportCrash(const Path& dump)
{
    OpenWithShell(dump.GetParent().ToString());
    const String message
        = String::Format("ダンプファイルを生成しました。このファイルをサポートに送信してください。\r\n{}", dump);
    GUI::Application::ShowMessageBox(nullptr, message, ProductTitle, GUI::MessageBoxIcon::Warning);
}

}
