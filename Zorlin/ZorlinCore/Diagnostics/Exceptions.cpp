/*
 * Turns exceptions and source positions into the texts and error numbers that the log and callers
 * use. Both position formats shorten the file to its base name.
 */
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include "ZorlinCore/Diagnostics/TypeName.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace Zorlin {

namespace {

// Accepts both kinds of separator: "a/b\c.cpp" gives "c.cpp", and a name without any is returned
// whole.
StringRef getBaseName(StringRef file)
{
    const auto separator = file.find_last_of("/\\");
    return separator == StringRef::npos ? file : StringRef(file.substr(separator + 1));
}

}

int GetErrorNumber(const std::exception& exception)
{
    // Callers may have stored the code negated, so -2 and 2 both give 2.
    if (const auto* failed = dynamic_cast<const SystemCallException*>(&exception))
        return std::abs(failed->GetCode());
    if (const auto* failed = dynamic_cast<const std::system_error*>(&exception))
        return failed->code().value();
    return EIO;
}

String FormatException(const std::exception& exception)
{
    // A cast across to an unrelated base, which works because it looks at the object's dynamic
    // type; null means a foreign exception.
    const auto* formattable = dynamic_cast<const IMessageFormattable*>(&exception);
    const String kind = formattable ? formattable->GetMessageText() : GetTypeName(typeid(exception));
    return String::Format("{}: {}", kind, exception.what());
}

String FormatThrowMessage(StringRef expression, StringRef file, int line)
{
    return String::Format("Throw {} [{}({})]", expression, getBaseName(file), line);
}

String FormatSourcePosition(StringRef function, StringRef file, int line)
{
    // Compilers spell the name of a lambda's body differently; the log has one spelling.
    if (function == "operator()")
        function = "operator ()";
    return String::Format("{}[{}({})]", function, getBaseName(file), line);
}

}
