#pragma once

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Text/String.h"

#include <stdexcept>

namespace Zorlin {

/// An exception with a fixed text for the user, beside the developer's message in what().
class IMessageFormattable {
public:
    virtual ~IMessageFormattable() = default;
    virtual const char* GetMessageText() const = 0;
};

/// Base of the system's exceptions: derive from it, inherit its constructor and supply the fixed text.
template <typename StandardException>
class BasicException : public StandardException, public IMessageFormattable {
public:
    explicit BasicException(StringRef message)
        : StandardException(std::string(message))
    {
    }
};

/// An exception that keeps the error number of a failed operating-system call.
class SystemCallException : public BasicException<std::runtime_error> {
public:
    explicit SystemCallException(StringRef message, int code = 0)
        : BasicException(message)
        , m_code(code)
    {
    }

    int GetCode() const { return m_code; }

private:
    int m_code;
};

class InvalidOperationException : public BasicException<std::logic_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "無効な操作です"; }
};

class InvalidArgumentException : public BasicException<std::invalid_argument> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "無効な引数です"; }
};

class AlreadyContainException : public InvalidArgumentException {
public:
    using InvalidArgumentException::InvalidArgumentException;
    const char* GetMessageText() const override { return "既に含まれています"; }
};

class OutOfRangeException : public BasicException<std::out_of_range> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "範囲外の操作が行われました"; }
};

class InvalidFormatException : public BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "無効なフォーマットです"; }
};

class FileSystemException : public SystemCallException {
public:
    using SystemCallException::SystemCallException;
    const char* GetMessageText() const override { return "ファイルシステムの処理に失敗しました"; }
};

class IOException : public SystemCallException {
public:
    using SystemCallException::SystemCallException;
    const char* GetMessageText() const override { return "I/Oエラーが発生しました"; }
};

class UnsupportedException : public BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "未対応です"; }
};

class UnknownException : public BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "不明なエラーです"; }
};

class NotImplementedException : public BasicException<std::logic_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "未実装の操作です"; }
};

/// The error number that a failed system call left in the exception, positive; EIO for an exception that keeps none.
int GetErrorNumber(const std::exception& exception);

/// "fixed text: message", with the type's name in place of the fixed text for a foreign exception.
String FormatException(const std::exception& exception);

/// The log line of a throw site.
String FormatThrowMessage(StringRef expression, StringRef file, int line);

/// "function[file(line)]", with the file's base name.
String FormatSourcePosition(StringRef function, StringRef file, int line);

}

/// Logs the expression and its position, then throws it.
#define ZORLIN_THROW(...)                                                                                              \
    do {                                                                                                               \
        auto zorlinException = __VA_ARGS__;                                                                            \
        ::Zorlin::Logger::Error(::Zorlin::FormatThrowMessage(#__VA_ARGS__, __FILE__, __LINE__));                       \
        throw zorlinException;                                                                                         \
    } while (false)

/// Throws NotImplementedException with the position as its message, without a log line.
#define ZORLIN_NOT_IMPLEMENTED()                                                                                       \
    throw ::Zorlin::NotImplementedException(::Zorlin::FormatSourcePosition(__func__, __FILE__, __LINE__))
