/*
 * Reads the start file, settings and test port from the arguments, passing over what it doesn't
 * know.
 */
#include "Quillon/CommandLine.h"

#include <cstdlib>
#include <utility>

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr StringRef SetParamOption = "--set-param";
constexpr StringRef TestPortOption = "--test-port";
const List<String> Options = {SetParamOption, TestPortOption};

std::optional<int> parsePort(const String& text)
{
    // Text without a number gives 0, which is refused like a negative port; 65535 is the highest
    // accepted, and 65536 is refused.
    const long port = std::strtol(text.c_str(), nullptr, 10);
    return port > 0 && std::in_range<std::uint16_t>(port) ? std::optional(static_cast<int>(port)) : std::nullopt;
}

}

CommandLine CommandLine::Parse(const List<String>& arguments)
{
    CommandLine line;
    // The file comes first; an option there means that none was named.
    if (!arguments.IsEmpty() && !Options.Contains(arguments.front()))
        line.StartFile = arguments.front();
    for (int index = 0; index < arguments.Count(); ++index) {
        // An option too near the end to have its values is ignored, as in "--set-param KEY".
        if (arguments[index] == SetParamOption && arguments.IsValidIndex(index + 2))
            line.Settings.Add({arguments[index + 1], arguments[index + 2]});
        // The first port that parses wins; a refused one leaves the place to a later option.
        if (arguments[index] == TestPortOption && arguments.IsValidIndex(index + 1) && !line.TestPort)
            line.TestPort = parsePort(arguments[index + 1]);
    }
    return line;
}

}
