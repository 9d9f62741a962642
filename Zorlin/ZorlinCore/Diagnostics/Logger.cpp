/*
 * Sends log lines to the console and to an optional file, all through one shared state.
 * withLogState guards that state with a mutex and marks the thread as holding it, so that Write
 * can drop lines that arise while a line is being written. The writing functions swallow their
 * failures, whereas the functions that configure the log let exceptions through.
 */
#include "ZorlinCore/Diagnostics/Logger.h"

#include "ZorlinCore/DateTime.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"

#include <cstdio>
#include <mutex>

namespace Zorlin {

namespace {

struct LogState {
    std::mutex mutex;
    // The default is 1 | 4 = 5, so console and file are both on, but nothing reaches a file until
    // SetLogDirectory has opened one.
    int outputMask = Logger::DefaultOutputMask;
    Path directory;
    std::unique_ptr<FileStream> file;
};

// Kept per thread: other threads simply wait for the mutex, while the thread that holds it would
// lock it a second time, which std::mutex does not allow.
thread_local bool holdsLogMutex = false;

LogState& getLogState()
{
    // Never destroyed, because static destructors and late threads still log. Every line is flushed on its own.
    static LogState& state = *std::make_unique<LogState>().release();
    return state;
}

auto withLogState(auto use)
{
    LogState& state = getLogState();
    const std::lock_guard lock(state.mutex);
    holdsLogMutex = true;
    // Destroyed before the lock, so the flag is cleared while the mutex is still held, also when
    // use throws.
    const ScopeGuard release([] { holdsLogMutex = false; });
    return use(state);
}

/// There is nowhere to report a failure of the log itself, so the line is lost.
void ignoringFailure(auto write) noexcept
{
    try {
        write();
    } catch (...) {
    }
}

// Colours the line by its level and resets the colour after the line break. A value outside the
// enumeration gives nothing, and the console line is skipped.
std::optional<String> formatConsoleLine(LogLevel level, StringRef text)
{
    const auto coloured = [&](int colour) { return String::Format("\x1b[{}m{}\n\x1b[0m", colour, text); };
    constexpr int BrightBlue = 94;
    constexpr int BrightYellow = 93;
    constexpr int BrightRed = 91;

    switch (level) {
    case LogLevel::Normal:
        return text + "\n";
    case LogLevel::Info:
        return coloured(BrightBlue);
    case LogLevel::Warning:
        return coloured(BrightYellow);
    case LogLevel::Error:
        return coloured(BrightRed);
    }
    return std::nullopt;
}

void writeToConsole(LogLevel level, StringRef text)
{
    if (const auto line = formatConsoleLine(level, text)) {
        std::fwrite(line->data(), 1, line->size(), stdout);
        std::fflush(stdout);
    }
}

void writeToFile(FileStream& file, StringRef text)
{
    const auto now = DateTime::Now();
    file.WriteString(String::Format("{:04d}/{:02d}/{:02d} {:02d}:{:02d}:{:02d}.{:03d}\t{}\n", now.year, now.month,
        now.day, now.hour, now.minute, now.second, now.milliseconds, text));
    // The state is never destroyed, so no destructor would write out what is still buffered at
    // exit.
    file.Flush();
}

String makeLogFileName()
{
    const auto now = DateTime::Now();
    return String::Format("log_{:04d}{:02d}{:02d}_{:02d}{:02d}{:02d}.txt", now.year, now.month, now.day, now.hour,
        now.minute, now.second);
}

}

void Logger::Write(LogLevel level, StringRef text) noexcept
{
    // Must come before withLogState, which would lock the mutex again.
    if (holdsLogMutex)
        return;

    ignoringFailure([&] {
        withLogState([&](LogState& state) {
            if (state.outputMask & ConsoleOutput)
                writeToConsole(level, text);
            if ((state.outputMask & FileOutput) && state.file)
                writeToFile(*state.file, text);
        });
    });
}

void Logger::LogException(const std::exception& exception, StringRef function, StringRef file, int line) noexcept
{
    // Formatting builds strings and may throw, so it happens inside the guard; otherwise an
    // exception would leave a noexcept function and end the process.
    ignoringFailure([&] { Error(FormatException(exception) + ":" + FormatSourcePosition(function, file, line)); });
}

void Logger::LogUnknownException(StringRef function, StringRef file, int line) noexcept
{
    ignoringFailure([&] { Error("Unknown:" + FormatSourcePosition(function, file, line)); });
}

void Logger::LogMessage(LogLevel level, StringRef message, StringRef function, StringRef file, int line) noexcept
{
    ignoringFailure([&] { Write(level, message + ": " + FormatSourcePosition(function, file, line)); });
}

void Logger::SetOutputMask(int mask)
{
    withLogState([&](LogState& state) { state.outputMask = mask; });
}

void Logger::SetLogDirectory(const Path& directory)
{
    withLogState([&](LogState& state) {
        // The old file is closed first, so an empty path or a failure below leaves the log without
        // a file.
        state.file.reset();
        state.directory = directory;
        if (directory.IsEmpty())
            return;
        FileSystem::CreateDirectories(directory);
        // Names go down to whole seconds, so two openings in one second share a name, and
        // appending keeps the earlier lines.
        state.file = std::make_unique<FileStream>(directory / makeLogFileName(), FileMode::Append);
    });
}

Path Logger::GetLogDirectory()
{
    // Returns a copy made under the lock, so the caller's path is unaffected by a later
    // SetLogDirectory.
    return withLogState([](LogState& state) { return state.directory; });
}

}
