#pragma once

#include "ZorlinCore/Text/String.h"

#include <exception>

namespace Zorlin {

class Path;

enum class LogLevel { Normal, Info, Warning, Error };

/// The process-wide log. Any thread may write to it; writing never throws.
class Logger {
public:
    Logger() = delete;

    /// The bits of the output mask.
    static constexpr int ConsoleOutput = 1;
    static constexpr int DebuggerOutput = 2; ///< Has no destination on Linux.
    static constexpr int FileOutput = 4;
    static constexpr int DefaultOutputMask = ConsoleOutput | FileOutput;

    /// Writes one line, given without its line end. A line written from within another one's writing is dropped.
    static void Write(LogLevel level, StringRef text) noexcept;
    static void Error(StringRef text) noexcept { Write(LogLevel::Error, text); }

    template <typename... Arguments>
    static void WriteFormat(StringRef format, const Arguments&... arguments)
    {
        Write(LogLevel::Normal, String::Format(format, arguments...));
    }

    /// The lines behind the macros below. `file` may be a whole path.
    static void LogException(const std::exception& exception, StringRef function, StringRef file, int line) noexcept;
    static void LogUnknownException(StringRef function, StringRef file, int line) noexcept;
    static void LogMessage(LogLevel level, StringRef message, StringRef function, StringRef file, int line) noexcept;

    static void SetOutputMask(int mask);

    /// Closes the log file and opens one named after the current time in `directory`, which is created when missing.
    /// An empty path only closes. Throws FileSystemException or IOException.
    static void SetLogDirectory(const Path& directory);
    static Path GetLogDirectory();
};

}

/// Logs a caught exception with the position of the catching code.
#define ZORLIN_LOG_EXCEPTION(exception) ::Zorlin::Logger::LogException(exception, __func__, __FILE__, __LINE__)

/// The same for `catch (...)`.
#define ZORLIN_LOG_UNKNOWN_EXCEPTION() ::Zorlin::Logger::LogUnknownException(__func__, __FILE__, __LINE__)

/// Logs a misuse that the code recovers from, with its position.
#define ZORLIN_WARNING(message)                                                                                        \
    ::Zorlin::Logger::LogMessage(::Zorlin::LogLevel::Warning, message, __func__, __FILE__, __LINE__)

/// The same at the error level.
#define ZORLIN_ERROR(message)                                                                                          \
    ::Zorlin::Logger::LogMessage(::Zorlin::LogLevel::Error, message, __func__, __FILE__, __LINE__)
